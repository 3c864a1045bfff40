/*
 * Converts between HTTP date text and milliseconds since 1970. Parse cuts the text into words,
 * picks the form by their number, the day name and the length of the year, and lets small readers
 * turn each word into a number. A reader that fails answers none, and Compose passes that on, so
 * Parse need not test each part. Format goes the other way with the same name tables, without the
 * C library's locale.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <chrono>
#include <vector>

namespace engine {

namespace {

// The order matters: Month answers the index plus one, and Format looks up the month number minus
// one.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because weekday::c_encoding() counts from Sunday as 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// The words are views into `text`, which must outlive them. Runs of separators count as one, and
// the hyphen splits "06-Nov-94" into three words, so both GMT forms give six. Reading stops at
// seven words, enough for Parse to see that there are too many.
std::vector<std::string_view> Tokens(std::string_view text)
{
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size() && tokens.size() <= 6) {
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '-'; };
    while (at < text.size() && separator(text[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && !separator(text[at])) {
      ++at;
    }
    if (at > start) {
      tokens.push_back(text.substr(start, at - start));
    }
  }
  return tokens;
}

template <std::size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words)
{
  for (std::string_view known : words) {
    if (word == known) {
      return true;
    }
  }
  return false;
}

// Takes digits only, no sign or blank. `most` also bounds the value: the callers pass at most 4,
// so the int cannot overflow.
std::optional<int> Digits(std::string_view text, std::size_t least, std::size_t most)
{
  if (text.size() < least || text.size() > most) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int> Month(std::string_view name)
{
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (kMonths[i] == name) {
      return static_cast<int>(i) + 1;
    }
  }
  return std::nullopt;
}

// "08:49:37" as seconds of the day.
std::optional<int> TimeOfDay(std::string_view text)
{
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
    return std::nullopt;
  }
  const auto hour = Digits(text.substr(0, 2), 2, 2);
  const auto minute = Digits(text.substr(3, 2), 2, 2);
  const auto second = Digits(text.substr(6, 2), 2, 2);
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  // "08:49:37" gives 28800 + 2940 + 37 = 31777. A leap second, "23:59:60", becomes 86399 and so
  // stays within its day.
  return *hour * 3600 + *minute * 60 + std::min(*second, 59);
}

std::optional<std::int64_t> Compose(int year, std::optional<int> month, std::optional<int> day,
                                    std::optional<int> seconds)
{
  if (!month || !day || !seconds || year < 1970 || year > 9999) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Digits lets through days such as 0 or 31 for any month; the calendar check refuses 31 Nov, or
  // 29 Feb outside a leap year.
  if (!date.ok()) {
    return std::nullopt;
  }
  const auto days = std::chrono::sys_days(date).time_since_epoch().count();
  // For 6 Nov 1994 08:49:37 this is (9075 * 86400 + 31777) * 1000 = 784111777000. The cast comes
  // before the multiplication, since late years exceed 32 bits even in seconds.
  return (static_cast<std::int64_t>(days) * 86400 + *seconds) * 1000;
}

}  // namespace

std::optional<std::int64_t> HttpDate::Parse(std::string_view text)
{
  const std::vector<std::string_view> t = Tokens(text);
  if (t.size() == 6 && t[5] == "GMT") {
    const auto day = Digits(t[1], 1, 2);
    if (OneOf(t[0], kDays) && t[3].size() == 4) {
      const auto year = Digits(t[3], 4, 4);
      return year ? Compose(*year, Month(t[2]), day, TimeOfDay(t[4])) : std::nullopt;
    }
    if (OneOf(t[0], kLongDays) && t[3].size() == 2) {
      const auto year = Digits(t[3], 2, 2);
      // Two-digit years turn at 70: 94 reads as 1994, 70 as 1970 and 69 as 2069.
      return year ? Compose(*year + (*year >= 70 ? 1900 : 2000), Month(t[2]), day, TimeOfDay(t[4])) : std::nullopt;
    }
    return std::nullopt;
  }
  // The C library's form has the year last and names no zone; it is read as UTC like the others.
  // The day may be a single digit, as its padding blank was dropped by Tokens.
  if (t.size() == 5 && OneOf(t[0], kDays)) {
    const auto year = Digits(t[4], 4, 4);
    return year ? Compose(*year, Month(t[1]), Digits(t[2], 1, 2), TimeOfDay(t[3])) : std::nullopt;
  }
  return std::nullopt;
}

std::string HttpDate::Format(std::int64_t epochMilliseconds)
{
  using namespace std::chrono;
  // Division truncates towards zero, so a negative remainder takes one second more: -1 ms becomes
  // second -1, 23:59:59 on 31 Dec 1969, and -1000 ms is also second -1.
  const sys_seconds time{seconds(epochMilliseconds / 1000 - (epochMilliseconds % 1000 < 0 ? 1 : 0))};
  // Rounds down rather than towards zero, so the time of day below is not negative before 1970
  // either.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  const auto two = [](long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return std::string(kDays[weekday(day).c_encoding()]) + ", " + two(static_cast<unsigned>(date.day())) + " " +
         std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<int>(date.year())) + " " + two(clock.hours().count()) + ":" +
         two(clock.minutes().count()) + ":" + two(static_cast<long>(clock.seconds().count())) + " GMT";
}

}  // namespace engine
