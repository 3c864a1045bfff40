/*
 * Checks the estimated size of a text from its characters, font size and wrap width, one table row
 * at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextMeasure.h"

namespace {

TEST(TextMeasureTest, WidthsByCharacterAndLinesByBreakOrWrap)
{
  struct Case {
    std::string text;
    int fontSize;
    float wrap;
    engine::Vector2 size;
    const char* why;
  };
  // A wrap of 0 means no wrapping. In the row with wrap 50, narrow characters at size 20 are 10
  // wide, so five fit on a line. Eleven characters make lines of 5, 5 and 1, which is 50 wide and
  // 60 high.
  const Case cases[] = {
      {"", 24, 0, {0, 0}, "nothing to show"},
      {"Lumo", 48, 0, {96, 48}, "half the size a character"},
      {"购买成功", 24, 0, {96, 24}, "wide characters take the whole size"},
      {"ab\nabcd", 20, 0, {40, 40}, "the widest line, two lines high"},
      {"abcdefghijk", 20, 50, {50, 60}, "wrapped before the character that would pass the width"},
      {"\xff\xfe", 20, 0, {20, 20}, "stray bytes count as narrow characters"},
      {"\xe8\xb4", 20, 0, {10, 20}, "a character cut off counts once"},
      {"a", 0, 0, {0, 0}, "no font size, no size"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::TextMeasure::Measure(c.text, c.fontSize, c.wrap), c.size) << c.why;
  }
}

}  // namespace
