// The clock's readers of outside text: a server time stamp either reads as a date or
// throws std::invalid_argument, and any text used as a date pattern formats without
// failing for any date from the year 1 to 9999 (and refuses one outside).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/Log.h"
#include "game/core/Debuger.h"
#include "game/core/TimeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  Debuger::EnableLog = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TimeManager::DateTime date{};
  try {
    date = TimeManager::GetTime(text);
  } catch (const std::invalid_argument&) {
  }
  TimeManager::FormatDate(date, text);
  TimeManager::FormatDate(TimeManager::DateTime(std::chrono::milliseconds(-62135596800000)), text);
  TimeManager::FormatDate(TimeManager::DateTime(std::chrono::milliseconds(253402300799999)), text);
  try {
    TimeManager::FormatDate(TimeManager::DateTime(std::chrono::milliseconds(-922337203685000)), text);
  } catch (const std::invalid_argument&) {
  }
  if (size >= 4) {
    TimeManager::GetTimeString(static_cast<int>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24),
                               text.substr(4));
  }
  return 0;
}
