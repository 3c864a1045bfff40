#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Decodes the code point at `at` and moves past it; a stray byte reads as itself.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at)
{
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = 0;
  std::uint32_t point = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    extra = 3;
    point = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = lead < 0xF0 ? 2 : 0;
    point = extra > 0 ? lead & 0x0F : lead;
  } else if (lead >= 0xC0) {
    extra = 1;
    point = lead & 0x1F;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return lead;
    }
    point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return point;
}

bool IsWide(std::uint32_t point)
{
  return (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
         (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
         (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
         (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
}

}  // namespace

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
    const std::uint32_t point = NextCodePoint(text, at);
    if (point == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    const float advance = IsWide(point) ? size : size / 2;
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
