// The local notification's time text and day: any text, repeat type and day either give a
// moment or throw std::invalid_argument. The first bytes choose the repeat type, the day
// and the current moment.
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/sdk/bridge/QuorNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 6) {
    return 0;
  }
  const auto repeatType = static_cast<QuorSDK::NotificationRepeatType>(data[0] % 8);
  const int dayOrWeek = static_cast<int>(static_cast<std::int8_t>(data[1]));
  // Any moment from 1970 to about 2106.
  const std::uint32_t seconds =
      static_cast<std::uint32_t>(data[2]) | static_cast<std::uint32_t>(data[3]) << 8 |
      static_cast<std::uint32_t>(data[4]) << 16 | static_cast<std::uint32_t>(data[5]) << 24;
  const std::chrono::system_clock::time_point now{std::chrono::seconds(seconds)};
  const std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);
  try {
    const auto fire = QuorSDK::QuorNotification::NextFireTime(now, text, repeatType, dayOrWeek);
    static_cast<void>(QuorSDK::QuorNotification::LocalText(fire));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
