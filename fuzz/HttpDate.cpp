// The HTTP date reader over arbitrary text: it answers none, or a time in its range whose
// preferred form reads back as the same time.
#include <cstdint>
#include <string_view>

#include "engine/net/HttpDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto millis = engine::HttpDate::Parse(text);
  if (!millis) {
    return 0;
  }
  if (*millis < 0 || *millis % 1000 != 0 || engine::HttpDate::Parse(engine::HttpDate::Format(*millis)) != millis) {
    __builtin_trap();
  }
  return 0;
}
