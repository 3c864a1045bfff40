/*
 * Works out when a local notification should first fire and hands that moment to the Android
 * plugin as local text. AddLocalNotification drives it: NextFireTime parses the wanted time,
 * compares it with the current local time, and builds the next matching moment from calendar
 * fields through mktime, which also settles overflowing days and hours. Bad input throws
 * std::invalid_argument before the plugin is called, so nothing is half scheduled. The scheduling
 * itself keeps no state here; only the component reference behind Instance() is kept.
 */
#include "game/sdk/bridge/QuorNotification.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "base/DecimalText.h"
#include "engine/bridge/NativeClass.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

namespace {

using Clock = std::chrono::system_clock;

engine::Ref<QuorNotification> instance;

// Seconds() counts from midnight, which lets two times of the same day be compared as plain
// numbers: 09:05:00 is 32700.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int Seconds() const { return hour * 3600 + minute * 60 + second; }
};

// Reads minDigits to maxDigits decimal digits at `at` and moves past them.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t minDigits, std::size_t maxDigits,
                int& value)
{
  // Takes as many digits as it can up to maxDigits, and leaves `at` alone on failure. With limits
  // 1 and 2, "7:05" reads 7, while "123:00" reads 12 and the caller then fails on the missing
  // colon.
  std::size_t count = 0;
  while (at + count < text.size() && count < maxDigits &&
         std::isdigit(static_cast<unsigned char>(text[at + count])) != 0) {
    ++count;
  }
  if (count < minDigits) {
    return false;
  }
  value = base::ParseDecimal<int>(text.substr(at, count)).value_or(0);  // at most a few digits: always read
  at += count;
  return true;
}

bool ReadChar(std::string_view text, std::size_t& at, char wanted)
{
  if (at < text.size() && text[at] == wanted) {
    ++at;
    return true;
  }
  return false;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)  // month 1..12
{
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ReadTimeOfDay(std::string_view text, std::size_t& at, TimeOfDay& time)
{
  // The hour may have one digit but the minute needs two: "9:05" is read as 9, 5 and second 0,
  // while "9:5" is refused.
  if (!ReadNumber(text, at, 1, 2, time.hour) || !ReadChar(text, at, ':') ||
      !ReadNumber(text, at, 2, 2, time.minute)) {
    return false;
  }
  // Seconds are optional, but a second colon commits to them, so "9:05:" is refused.
  if (ReadChar(text, at, ':') && !ReadNumber(text, at, 2, 2, time.second)) {
    return false;
  }
  return time.hour <= 23 && time.minute <= 59 && time.second <= 59;
}

// "YYYY-MM-DD HH:MM[:SS]" (or with '/'), or a bare "HH:MM[:SS]". The date part, when given,
// must be a real date, though only the time of day is used.
TimeOfDay ParseTime(const std::string& text)
{
  // A view into `text`, not a copy; it is valid only as long as the argument is.
  const std::string_view trimmed = [&] {
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())) != 0) {
      view.remove_prefix(1);
    }
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())) != 0) {
      view.remove_suffix(1);
    }
    return view;
  }();
  std::size_t at = 0;
  TimeOfDay time;
  bool ok = false;
  if (trimmed.find('-') == std::string_view::npos && trimmed.find('/') == std::string_view::npos) {
    ok = ReadTimeOfDay(trimmed, at, time);
  } else {
    int year = 0;
    int month = 0;
    int day = 0;
    ok = ReadNumber(trimmed, at, 4, 4, year);
    // Whichever separator follows the year must also follow the month, so "2024-05/01" is refused.
    // The '\0' avoids reading past the end when the text stops after the year.
    const char separator = at < trimmed.size() ? trimmed[at] : '\0';
    // The order of the tests matters: the month is known to be 1 to 12 before DaysInMonth uses it
    // as an array index.
    ok = ok && (separator == '-' || separator == '/') && ReadChar(trimmed, at, separator) &&
         ReadNumber(trimmed, at, 1, 2, month) && ReadChar(trimmed, at, separator) &&
         ReadNumber(trimmed, at, 1, 2, day) && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
    ok = ok && (ReadChar(trimmed, at, ' ') || ReadChar(trimmed, at, 'T'));
    while (ok && ReadChar(trimmed, at, ' ')) {  // more blanks between date and time
    }
    ok = ok && ReadTimeOfDay(trimmed, at, time);
  }
  // The whole text must have been used up, so "12:30pm" is refused and not read as 12:30.
  if (!ok || at != trimmed.size()) {
    throw std::invalid_argument("notification time \"" + text + "\" is not a date and time");
  }
  return time;
}

std::tm LocalTm(Clock::time_point moment)
{
  const std::time_t seconds = Clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    throw std::invalid_argument("the current time has no local date");
  }
  return local;
}

// The local moment of the given calendar fields; out-of-range days and hours roll over.
Clock::time_point FromLocal(int year, int month0, int day, int hour, int minute, int second)
{
  std::tm fields{};
  // Takes tm's own counting: years since 1900 and months from 0, so May 2024 is 124 and 4.
  // LocalTm's fields can be passed straight in.
  fields.tm_year = year;
  fields.tm_mon = month0;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 could move the
  // result by an hour for part of the year.
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  if (seconds == static_cast<std::time_t>(-1)) {
    throw std::invalid_argument("the notification date is out of range");
  }
  return Clock::from_time_t(seconds);
}

}  // namespace

QuorNotification* QuorNotification::Instance()
{
  if (!instance) {
    engine::GameObject* host = engine::GameObject::Find(kHostObject);
    if (host == nullptr) {
      host = engine::GameObject::Create(kHostObject);
      engine::DontDestroyOnLoad(host);
    }
    QuorNotification* existing = host->GetComponent<QuorNotification>();
    instance = existing != nullptr ? existing : host->AddComponent<QuorNotification>();
  }
  return instance.Get();
}

void QuorNotification::Init() {}

// The result depends only on the arguments and the device's time zone. `dayOrWeek` is a weekday
// for Week and a day of the month for Month, and is ignored for other repeats.
Clock::time_point QuorNotification::NextFireTime(Clock::time_point now, const std::string& time,
                                                 NotificationRepeatType repeatType, int dayOrWeek)
{
  const TimeOfDay t = ParseTime(time);
  const std::tm today = LocalTm(now);
  const TimeOfDay current{today.tm_hour, today.tm_min, today.tm_sec};
  // Strictly later, in whole seconds: at 09:00:00 a time of "09:00" still counts as today.
  const bool passed = current.Seconds() > t.Seconds();
  const int year = today.tm_year;
  const int month0 = today.tm_mon;

  switch (repeatType) {
    case NotificationRepeatType::Hour: {
      // The next time the clock shows t's minute and second: this hour, or the next one
      // when that moment is past. (t's own hour does not count for an hourly repeat.)
      const bool passedThisHour = current.minute * 60 + current.second > t.minute * 60 + t.second;
      // The hour may become 24, which mktime turns into the next day: at 23:50:00 with t at minute
      // 15, hour 24 gives 00:15 tomorrow.
      return FromLocal(year, month0, today.tm_mday, today.tm_hour + (passedThisHour ? 1 : 0), t.minute,
                       t.second);
    }
    case NotificationRepeatType::Week: {
      if (dayOrWeek < 0 || dayOrWeek > 6) {
        throw std::invalid_argument("day of the week " + std::to_string(dayOrWeek) +
                                    " is not 0 (Sunday) to 6");
      }
      // tm_wday counts from 0 for Sunday. On a Friday (5) with Monday (1) wanted, days is 1 + 7 -
      // 5 = 3; on the wanted day itself it is 0, or 7 once the time has passed.
      const int d = today.tm_wday;
      int days = 0;
      if (d < dayOrWeek) {
        days = dayOrWeek - d;
      } else if (d > dayOrWeek) {
        days = dayOrWeek + 7 - d;
      } else if (passed) {
        days = 7;
      }
      // The day may run past the month's end: 30 January plus 3 gives day 33, which becomes 2
      // February.
      return FromLocal(year, month0, today.tm_mday + days, t.hour, t.minute, t.second);
    }
    case NotificationRepeatType::Month: {
      // The day is checked against the current month, so 31 is refused during April. DaysInMonth
      // wants the full year and a month from 1, hence the two additions.
      const int days = DaysInMonth(year + 1900, month0 + 1);
      if (dayOrWeek < 1 || dayOrWeek > days) {
        throw std::invalid_argument("day " + std::to_string(dayOrWeek) + " is not in the current month (" +
                                    std::to_string(days) + " days)");
      }
      const Clock::time_point thisMonth = FromLocal(year, month0, dayOrWeek, t.hour, t.minute, t.second);
      if (thisMonth >= now) {
        return thisMonth;
      }
      // One calendar month later; a day the next month lacks becomes its last day, as
      // adding a month to a date does (31 January + 1 month = 28 or 29 February).
      const int nextYear = month0 == 11 ? year + 1 : year;
      // Wraps December to January: month 11 gives 12 % 12 = 0, and nextYear has already moved on.
      const int nextMonth0 = (month0 + 1) % 12;
      const int nextDay = std::min(dayOrWeek, DaysInMonth(nextYear + 1900, nextMonth0 + 1));
      return FromLocal(nextYear, nextMonth0, nextDay, t.hour, t.minute, t.second);
    }
    default:
      // Day, and every other repeat: the next time the clock shows t's time of day.
      return FromLocal(year, month0, today.tm_mday + (passed ? 1 : 0), t.hour, t.minute, t.second);
  }
}

std::string QuorNotification::LocalText(Clock::time_point moment)
{
  const std::tm local = LocalTm(moment);
  std::ostringstream text;
  text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
  return text.str();
}

void QuorNotification::AddLocalNotification(int id, const std::string& title, const std::string& content,
                                            const std::string& time, NotificationRepeatType repeatType,
                                            int dayOrWeek)
{
  // Runs first because it can throw; a bad time or day then leaves no log line and makes no native
  // call.
  const Clock::time_point fire = NextFireTime(Clock::now(), time, repeatType, dayOrWeek);
  const std::string text = LocalText(fire);
  // Needed only for the weekday name in the log, which makes a wrong weekly day easy to spot.
  const std::tm local = LocalTm(fire);
  std::ostringstream weekday;
  weekday << std::put_time(&local, "%A");
  SDKLog::Log("local notification " + std::to_string(id) + " first at " + text + ", " + weekday.str());
  // The plugin gets the computed first moment with its date, not the caller's `time`. The repeat
  // type crosses as its integer value, so renumbering NotificationRepeatType changes what the
  // plugin receives.
  engine::bridge::Class(kNotificationClass)
      .CallStatic("addLocalNotification",
                  {id, title, content, text, static_cast<int>(repeatType), dayOrWeek});
}

void QuorNotification::RemoveLocalNotifications()
{
  engine::bridge::Class(kNotificationClass).CallStatic("removeLocalNotifications");
}

// Acts only when the app goes to the background; coming back (paused false) makes no native call.
void QuorNotification::OnApplicationPause(bool paused)
{
  if (paused) {
    engine::bridge::Class(kNotificationClass).CallStatic("clearLocalNotification");
  }
}

}  // namespace QuorSDK
