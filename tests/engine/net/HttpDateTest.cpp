/*
 * Checks the reading and writing of HTTP dates as milliseconds since 1970 in UTC. Parse is run
 * over a table in which nullopt marks text it must refuse, and Format is checked against fixed
 * text and then by feeding its output back to Parse.
 */
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// 1994-11-06 08:49:37 UTC.
constexpr std::int64_t kExample = 784111777000;

TEST(HttpDateTest, ReadsThePreferredAndTheTwoOlderForms)
{
  struct Case {
    const char* text;
    std::optional<std::int64_t> millis;
  };
  // The refused rows mostly change one thing in a good date: the zone, a missing seconds field,
  // hour 24, a day the month lacks, an unknown name, a sign, or trailing text. 1969 is a real date
  // but lies before the epoch.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kExample},
      {"Sunday, 06-Nov-94 08:49:37 GMT", kExample},
      {"Sun Nov  6 08:49:37 1994", kExample},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Tuesday, 01-Jan-30 00:00:00 GMT", 1893456000000},  // two-digit years below 70 are 20xx
      {"Wed, 31 Dec 2025 23:59:60 GMT", 1767225599000},    // a leap second reads as :59
      {"Fri, 29 Feb 2024 12:00:00 GMT", 1709208000000},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 29 Feb 2023 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1969 08:49:37 GMT", std::nullopt},
      {"Sun, +6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT extra", std::nullopt},
      {"1700000000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::HttpDate::Parse(c.text), c.millis);
  }
}

TEST(HttpDateTest, FormatsThePreferredFormThatReadsBack)
{
  // The form has no fraction, so 999 extra milliseconds are dropped, not rounded up to :38.
  EXPECT_EQ(engine::HttpDate::Format(kExample + 999), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(engine::HttpDate::Format(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  // Whole seconds only, since milliseconds would not survive the round trip.
  for (std::int64_t t : {std::int64_t{0}, kExample, std::int64_t{1767225599000}, std::int64_t{253402300799000}}) {
    EXPECT_EQ(engine::HttpDate::Parse(engine::HttpDate::Format(t)), t);
  }
}

}  // namespace
