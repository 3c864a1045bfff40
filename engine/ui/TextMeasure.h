#pragma once
// The size a text takes on screen without a font at hand: every character advances by half
// the font size, wide (East Asian) characters by the whole size, lines are one font size
// high and break at '\n' and, given a wrap width, before the character that would pass it.
// An estimate for layout and touch boxes; a window back end measures with its real font.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class TextMeasure {
public:
  // `wrapWidth` 0: lines break only at '\n'. Invalid UTF-8 bytes count as one narrow
  // character each.
  static Vector2 Measure(std::string_view text, int fontSize, float wrapWidth = 0);
};

}  // namespace engine
