// The text measure over arbitrary bytes (texts come from tables, the server and the player):
// it never fails, and what it answers is a size a layout can use.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/ui/TextMeasure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 2) {
    return 0;
  }
  const int fontSize = data[0] % 64;
  const float wrap = static_cast<float>(data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const engine::Vector2 measured = engine::TextMeasure::Measure(text, fontSize, wrap);
  if (!std::isfinite(measured.x) || !std::isfinite(measured.y) || measured.x < 0 || measured.y < 0) {
    __builtin_trap();
  }
  // Lines are whole font sizes high, and none is wider than its bytes' worth of wide characters
  // (checked where floats still hold the products exactly).
  if (fontSize > 0 && !text.empty() && text.size() < 4096 &&
      (std::fmod(measured.y, static_cast<float>(fontSize)) != 0 ||
       measured.x > static_cast<float>(fontSize) * static_cast<float>(text.size()))) {
    __builtin_trap();
  }
  return 0;
}
