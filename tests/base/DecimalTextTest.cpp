/*
 * Pins what ParseDecimal reads: digits with an optional leading minus for signed types, and a
 * value that fits the target type; other text gives nullopt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/DecimalText.h"

namespace {

using base::ParseDecimal;

TEST(DecimalTextTest, OnlyWholeDecimalIntegersInRangeAreRead)
{
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  // The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
  // int.
  const Case cases[] = {
      {"0", 0},
      {"-17", -17},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},  // one beyond the range
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5.0", std::nullopt},
      {"0x1F", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimal<std::int32_t>(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalTextTest, UnsignedTypesTakeNoSign)
{
  EXPECT_EQ(ParseDecimal<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(ParseDecimal<std::uint32_t>("-1"), std::nullopt);
  // Zero itself would fit, so this shows that the minus sign alone is enough for a refusal.
  EXPECT_EQ(ParseDecimal<std::uint64_t>("-0"), std::nullopt);
  EXPECT_EQ(ParseDecimal<std::int64_t>("-9223372036854775808"), INT64_MIN);
}

}  // namespace
