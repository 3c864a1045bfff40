/*
 * Checks that a three-part version text and a single 32-bit number convert into each other. The
 * number is major times 1,000,000 plus minor times 100,000 plus the third part. Because a minor of
 * 10 carries into the major, several texts can share one number, so only number to text and back
 * is expected to be lossless. Refused input is caught through CatchFormatError, which hands back
 * the error for inspection.
 */
#include "content_formats/VersionNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"

namespace content {
namespace {

using test::CatchFormatError;

TEST(VersionNumberTest, WeighsMajorByAMillionAndMinorByAHundredThousand)
{
  // The last row meets the 32-bit limit exactly: 2147000000 + 400000 + 83647 = 2147483647. Leading
  // zeros are accepted, so "01.09.002" gives 1900002.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"1.9.0", 1900000},
      {"1.9.3", 1900003},
      {"1.10.0", 2000000},  // the same folder as 2.0.0
      {"2.0.0", 2000000},
      {"0.0.0", 0},
      {"1.9.99999", 1999999},
      {"01.09.002", 1900002},
      {"1.9.2.7", 1900002},  // parts after the third are ignored, whatever they hold
      {"1.9.2.beta", 1900002},
      {"2147.4.83647", 2147483647},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(VersionNumber::Parse(text), number) << text;
  }
}

TEST(VersionNumberTest, RefusesTextThatIsNotThreeDecimalParts)
{
  // "2147.4.83648" is one past the limit although each part fits by itself, so the sum has to be
  // range-checked as well as the parts.
  const std::vector<std::string> cases = {
      "", "1", "1.9", "1.9.", "..",                  // fewer than three parts
      "a.b.c", "1.x.0", "1.9.0x", "1.0x10.0",        // not decimal
      " 1.9.0", "1.9.0 ", "+1.9.0", "1.-1.0",        // blanks and signs
      "2147.4.83648", "1.9.99999999999", "9999999999.0.0",  // beyond 32 bits
  };
  for (const std::string& text : cases) {
    const FormatError error = CatchFormatError([&] { VersionNumber::Parse(text); });
    EXPECT_EQ(error.Subject(), "version text") << text;
  }
}

TEST(VersionNumberTest, ToTextIsTheCanonicalInverse)
{
  // The trip starts from the number because the text does not survive it: "1.10.0" parses to
  // 2000000, which is written back as "2.0.0".
  for (const std::int32_t number : {0, 1900000, 1900003, 2000000, 1999999, 2147483647}) {
    EXPECT_EQ(VersionNumber::Parse(VersionNumber::ToText(number)), number) << number;
  }
  EXPECT_EQ(VersionNumber::ToText(1900003), "1.9.3");
  EXPECT_EQ(VersionNumber::ToText(2000000), "2.0.0");
  CatchFormatError([] { VersionNumber::ToText(-1); });
}

}  // namespace
}  // namespace content
