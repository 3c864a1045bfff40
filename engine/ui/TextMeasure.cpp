/*
 * Walks the text by code points, adding up the current line's width and remembering the widest
 * line.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cstdint>

#include "base/Utf8.h"

namespace engine {

Vector2 TextMeasure::Measure(std::string_view text, int fontSize, float wrapWidth)
{
  if (text.empty() || fontSize <= 0) {
    return {};
  }
  const float size = static_cast<float>(fontSize);
  float widest = 0;
  float line = 0;
  int lines = 1;
  for (std::size_t at = 0; at < text.size();) {
    const std::uint32_t point = base::NextCodePoint(text, at);
    if (point == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    const float advance = base::IsWideCodePoint(point) ? size : size / 2;
    // A character wider than the wrap width stays on an empty line. At size 20 and wrap width 25,
    // "abc" breaks before "c" and measures 20 x 40.
    if (wrapWidth > 0 && line > 0 && line + advance > wrapWidth) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += advance;
  }
  widest = std::max(widest, line);
  return {widest, size * static_cast<float>(lines)};
}

}  // namespace engine
