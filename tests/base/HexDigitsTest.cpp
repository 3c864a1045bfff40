/*
 * Checks hex digits in both directions: a character to its value, with -1 for anything else, and
 * bytes to lowercase text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/HexDigits.h"

namespace {

TEST(HexDigitsTest, DigitsOfEitherCaseAndNothingElse)
{
  EXPECT_EQ(base::HexDigitValue('0'), 0);
  EXPECT_EQ(base::HexDigitValue('9'), 9);
  EXPECT_EQ(base::HexDigitValue('a'), 10);
  EXPECT_EQ(base::HexDigitValue('F'), 15);
  // The neighbours of each range of digits.
  for (const char c : {'/', ':', '`', 'g', '@', 'G', ' ', '\0', '\xff'}) {
    EXPECT_EQ(base::HexDigitValue(c), -1) << static_cast<int>(c);
  }
}

TEST(HexDigitsTest, BytesAreWrittenAsTwoLowercaseDigitsEach)
{
  // 0x00 and 0x0f show that the leading zero is kept: 0x0f gives "0f", not "f".
  const std::array<unsigned char, 4> bytes{0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(base::HexEncode(bytes), "000fa0ff");
  EXPECT_EQ(base::HexEncode({}), "");
}

}  // namespace
