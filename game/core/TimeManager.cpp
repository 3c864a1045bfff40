/*
 * Keeps device time and server time apart and turns both into text. Device time is the clock's UTC
 * plus a set offset; the GetEpochSyn functions add a stored server gap to it. Separately, InitTime
 * records a server time together with the device time of that moment, and serverTime adds the
 * device time passed since then, so InitTime has to come first for it to mean anything. FormatDate
 * does the calendar formatting for the other functions, and the offsets are static, shared by the
 * whole process.
 */
#include "game/core/TimeManager.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/DecimalText.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/core/Debuger.h"
#include "game/core/GameText.h"

namespace {

using std::chrono::milliseconds;

constexpr std::int64_t kDayMs = 86400000;
// A time stamp is read as 100-nanosecond ticks (the text followed by seven zeros), which
// must fit in 64 bits.
constexpr std::int64_t kMaxTimeStampSeconds = std::numeric_limits<std::int64_t>::max() / 10000000;
// Dates run from 0001-01-01 to 9999-12-31, as the server's calendar does.
constexpr std::int64_t kFirstDateMs = -62135596800000;
constexpr std::int64_t kLastDateMs = 253402300799999;

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// At least `width` digits, a minus sign in front of them ("00" style).
std::string Padded(std::int64_t value, int width)
{
  // The width counts digits without the sign, so -5 at width 2 becomes "-05".
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

std::string TwoDigits(std::int64_t value) { return Padded(value, 2); }

TimeManager::DateTime EpochPlusMs(std::int64_t ms) { return TimeManager::DateTime(milliseconds(ms)); }

}  // namespace

double TimeManager::RealTime()
{
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->Frame().realTime : 0.0;
}

// Seconds to add to UTC for local time, taken at the epoch origin and not at the current date. A
// daylight saving change during the year therefore does not alter the result.
std::int64_t TimeManager::LocalOffsetSeconds()
{
  const std::time_t origin = 0;
  std::tm local{};
  localtime_r(&origin, &local);
  return local.tm_gmtoff;
}

double TimeManager::ClockUtcMill()
{
  engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetClock().UtcMilliseconds() : engine::Clock::SystemUtcMilliseconds();
}

// The offset is measured against the raw clock, not GetEpochMill, so a second call replaces the
// first offset instead of adding to it.
void TimeManager::SetDeviceClock(double epochMill) { deviceClockOffset_ = epochMill - ClockUtcMill(); }

void TimeManager::ResetClock()
{
  deviceClockOffset_ = 0;
  gapTimeWithServer = 0;
  gapTimeWithServerNowJump = 0;
  gapMillTimeWithServer = 0;
}

double TimeManager::GetEpochMill() { return ClockUtcMill() + deviceClockOffset_; }

std::int64_t TimeManager::GetEpoch()
{
  return static_cast<std::int64_t>(std::trunc(GetEpochMill() / 1000.0));
}

// The gap is whole seconds against the device time of this moment: server 1010 with device 1000
// stores 10. Moving the device clock later moves GetEpochSyn as well, until the gap is taken
// again.
void TimeManager::SetGapTime(int serverTime)
{
  gapTimeWithServer = static_cast<int>(serverTime - GetEpoch());
}

void TimeManager::SetGapTimeNotJump(int serverTime)
{
  gapTimeWithServerNowJump = static_cast<int>(serverTime - GetEpoch());
}

void TimeManager::SetGapMillTime(std::int64_t serverMillTime)
{
  std::array<char, 64> buffer{};
  // Fixed notation keeps an exponent out of the text, so cutting at the point leaves the whole
  // milliseconds: 1500.75 becomes "1500", and a server time of 2000 then stores a gap of 500.
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), GetEpochMill(), std::chars_format::fixed);
  const std::string nowStr(buffer.data(), written.ptr);
  Debuger::Log("nowStr = " + nowStr);
  const std::string whole = nowStr.substr(0, nowStr.find('.'));
  gapMillTimeWithServer = serverMillTime - base::ParseDecimal<std::int64_t>(whole).value_or(0);
}

std::int64_t TimeManager::GetEpochSyn() { return GetEpoch() + gapTimeWithServer; }

std::int64_t TimeManager::GetEpochSynNotJump() { return GetEpoch() + gapTimeWithServerNowJump; }

double TimeManager::GetEpochSynMill() { return GetEpochMill() + static_cast<double>(gapMillTimeWithServer); }

void TimeManager::InitTime(std::int64_t milliSecond)
{
  // The base lies three seconds before the given time, and onlineTime follows that base: 10000 ms
  // gives a base of 7000 ms and an onlineTime of 7.
  loginServerTime = EpochPlusMs(milliSecond - 3000);
  // Taken together with loginServerTime; serverTime is only right while the two describe the same
  // moment.
  loginEpochMill_ = GetEpochMill();
  loginGameTime = static_cast<int>(RealTime());
  onlineTime = SecondOfDay(loginServerTime);
  saveTime = static_cast<float>(RealTime());
}

TimeManager::DateTime TimeManager::serverTime() const
{
  // The device's time, not the frame time: after the machine has slept, the wall clock
  // must not lag by the sleep.
  const double passed = GetEpochMill() - loginEpochMill_;
  // Device time is a double, so the passed part is rounded to the nearest millisecond before it
  // joins the integer date.
  return loginServerTime + milliseconds(std::llround(passed));
}

int TimeManager::nowTime() const { return SecondOfDay(serverTime()); }

int TimeManager::TimeEpochSynToDataTime() const
{
  const std::int64_t local = GetEpochSyn() + LocalOffsetSeconds();
  // In C++ the remainder keeps the sign of the dividend, so a negative local time needs the second
  // step: -3600 gives -3600, then 82800, which is 23:00.
  return static_cast<int>(((local % 86400) + 86400) % 86400);
}

std::string TimeManager::GetTimeHHMMSS(int time) const
{
  const std::int64_t span = time - GetEpochSyn();
  return TwoDigits(span / 3600) + ":" + TwoDigits(span % 3600 / 60) + ":" + TwoDigits(span % 60);
}

std::string TimeManager::GetTimeString(int time, const std::string& type)
{
  Debuger::Log("time:" + std::to_string(time));
  // Widened before multiplying, since a 32-bit product would overflow beyond 2147483 seconds.
  const DateTime date = EpochPlusMs(std::int64_t{time} * 1000);
  // Only the length is tested, so "HH:mm:ss" also takes the duration path, where the hours can
  // pass 23.
  if (type.size() != 8) {
    return FormatDate(date, type);
  }
  // Day of the month and hour of the day, so one day past the origin counts 0 hours:
  // a duration, and only below 31 days.
  const auto day = std::chrono::floor<std::chrono::days>(date);
  const unsigned dayOfMonth = static_cast<unsigned>(std::chrono::year_month_day(day).day());
  const std::int64_t second = SecondOfDay(date);
  // The day of the month starts at 1, hence the 24 taken off: 90000 seconds is day 2, hour 1, so
  // 48 + 1 - 24 = 25 hours.
  const std::int64_t hours = dayOfMonth * 24 + second / 3600 - 24;
  return TwoDigits(hours) + ":" + TwoDigits(second % 3600 / 60) + ":" + TwoDigits(second % 60);
}

TimeManager::DateTime TimeManager::GetTime(const std::string& timeStamp)
{
  const std::optional<std::int64_t> parsed = base::ParseDecimal<std::int64_t>(timeStamp);
  // The range is checked before the multiplication by 1000 below, which therefore cannot overflow.
  if (!parsed || *parsed > kMaxTimeStampSeconds || *parsed < -kMaxTimeStampSeconds) {
    throw std::invalid_argument("time stamp \"" + timeStamp.substr(0, 40) +
                                "\" is not a number of seconds in range");
  }
  const std::int64_t seconds = *parsed;
  const std::int64_t ms = (seconds + LocalOffsetSeconds()) * 1000;
  if (ms < kFirstDateMs || ms > kLastDateMs) {
    throw std::invalid_argument("time stamp " + timeStamp + " lies outside the years 1 to 9999");
  }
  const DateTime result = EpochPlusMs(ms);
  Debuger::Log("toNow " + FormatDate(result, kDateTimeFormat));
  return result;
}

// Picks the coarsest step that the span exceeds. The comparisons are strict, so exactly one day
// still reads as 24 in the hours text, and 90000 ms gives a count of 1 from the minutes branch. A
// date later than `now` has a negative span and falls through to the last line with a count of
// zero or below.
std::string TimeManager::DateStringFromNow(DateTime now, std::int64_t t)
{
  const DateTime date = EpochPlusMs(t);
  const std::int64_t span = (now - date).count();
  if (span > 60 * kDayMs) {
    return FormatDate(date, kShortDateFormat);
  }
  if (span > 30 * kDayMs) {
    return GameText::Get(-40997);
  }
  if (span > 14 * kDayMs) {
    return GameText::Get(-40998);
  }
  if (span > 7 * kDayMs) {
    return GameText::Get(-40999);
  }
  if (span > kDayMs) {
    return GameText::Get(-41000, {span / kDayMs});
  }
  if (span > 3600000) {
    return GameText::Get(-41001, {span / 3600000});
  }
  if (span > 60000) {
    return GameText::Get(-41002, {span / 60000});
  }
  return GameText::Get(-41003, {span / 1000});
}

int TimeManager::SecondOfDay(DateTime date)
{
  // Floor goes to the earlier midnight even before 1970: -1 ms belongs to the previous day and
  // yields 86399, where truncation would give a negative second.
  const auto sinceMidnight = date - std::chrono::floor<std::chrono::days>(date);
  return static_cast<int>(std::chrono::floor<std::chrono::seconds>(sinceMidnight).count());
}

// Walks the pattern once from left to right. Quoted text and escaped characters are copied;
// otherwise a run of the same character is one field, and its length selects the form. For 5 March
// 2024, "d MMM yy" gives "5 Mar 24".
std::string TimeManager::FormatDate(DateTime date, std::string_view format)
{
  const std::int64_t ms = date.time_since_epoch().count();
  // Checked first, so the calendar fields below come from a year between 1 and 9999.
  if (ms < kFirstDateMs || ms > kLastDateMs) {
    throw std::invalid_argument("date " + std::to_string(ms) + " ms lies outside the years 1 to 9999");
  }
  const auto day = std::chrono::floor<std::chrono::days>(date);
  const std::chrono::year_month_day ymd(day);
  const int year = static_cast<int>(ymd.year());
  const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  const int dayOfMonth = static_cast<int>(static_cast<unsigned>(ymd.day()));
  const unsigned weekday = std::chrono::weekday(day).c_encoding();
  const std::int64_t msOfDay = (date - day).count();
  const int hour = static_cast<int>(msOfDay / 3600000);
  const int minute = static_cast<int>(msOfDay / 60000 % 60);
  const int second = static_cast<int>(msOfDay / 1000 % 60);
  // On the 12-hour clock both midnight and noon read 12, while 13 reads 1.
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;

  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = format.find(c, i + 1);
      // A quote that is never closed takes the rest of the pattern as literal text.
      const std::size_t stop = close == std::string_view::npos ? format.size() : close;
      out += format.substr(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (c == '\\') {
      // A backslash at the very end has nothing to escape and adds nothing.
      if (i + 1 < format.size()) {
        out += format[i + 1];
      }
      i += 2;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) {
      ++run;
    }
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        // Up to two letters use the year within its century: 2005 is "5" for y and "05" for yy.
        out += n <= 2 ? Padded(year % 100, n) : Padded(year, n);
        break;
      case 'M':
        // One or two letters give the number, three the first three letters of the name, four or
        // more the full name. Months count from 1, the table from 0.
        out += n <= 2 ? Padded(month, n)
                      : std::string(kMonthNames[month - 1]).substr(0, n == 3 ? 3 : std::string::npos);
        break;
      case 'd':
        out += n <= 2 ? Padded(dayOfMonth, n)
                      : std::string(kDayNames[weekday]).substr(0, n == 3 ? 3 : std::string::npos);
        break;
      case 'H':
        out += Padded(hour, std::min(n, 2));
        break;
      case 'h':
        out += Padded(hour12, std::min(n, 2));
        break;
      case 'm':
        out += Padded(minute, std::min(n, 2));
        break;
      case 's':
        out += Padded(second, std::min(n, 2));
        break;
      case 'f':
        // Digits are cut, not rounded: 78 ms is "078", so ff gives "07". Dates hold no finer unit
        // than milliseconds, so letters beyond the third add zeros.
        out += Padded(msOfDay % 1000, 3).substr(0, static_cast<std::size_t>(std::min(n, 3))) +
               std::string(static_cast<std::size_t>(std::max(n - 3, 0)), '0');
        break;
      case 't':
        out += std::string(hour < 12 ? "AM" : "PM").substr(0, run == 1 ? 1 : 2);
        break;
      default:
        out += std::string(run, c);
        break;
    }
    i += run;
  }
  return out;
}
