/*
 * Checks when a local notification first fires and what is handed to the plugin for it. The time
 * rules are tested on fixed moments by passing the current time in, so those results do not depend
 * on the day the tests run. The plugin tests then go through the real clock and compare with the
 * same calculation. Bad times and days must throw before anything reaches the plugin, and pausing
 * the app must clear what is shown.
 */
#include "game/sdk/bridge/QuorNotification.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace {

using QuorSDK::NotificationRepeatType;
using QuorSDK::QuorNotification;
using TimePoint = std::chrono::system_clock::time_point;

// A local calendar moment (the tests pick days away from daylight-saving changes).
TimePoint Local(int year, int month, int day, int hour, int minute, int second = 0)
{
  std::tm fields{};
  // The C calendar counts years from 1900 and months from 0, so June 2026 is stored as 126 and 5.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies on that day. Zero would
  // claim that it does not and could shift the result by an hour.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

TEST(QuorNotificationTimeTest, FirstFiringFollowsTheRepeatRule)
{
  // 2026-06-10 is a Wednesday (day 3 of the week); June has 30 days.
  const TimePoint wednesday = Local(2026, 6, 10, 10, 20);
  const struct {
    const char* what;
    TimePoint now;
    // Only the time of day counts for the result: "2026-01-01 08:30:00" still fires on 11 June.
    // Hourly repeats use even less, only the minute, so "18:15" asked at 10:20 gives 11:15.
    const char* time;
    NotificationRepeatType type;
    // A weekday from 0 for Sunday to 6 for weekly repeats, and a day of the month for monthly
    // ones. From Wednesday (3) to Monday (1) is five days on, 10 to 15 June. The other repeat
    // types are given 0 here.
    int dayOrWeek;
    TimePoint expected;
  } cases[] = {
      {"daily, time already past: tomorrow", wednesday, "2026-01-01 08:30:00", NotificationRepeatType::Day, 0,
       Local(2026, 6, 11, 8, 30)},
      {"daily, time ahead: today", wednesday, "12:15", NotificationRepeatType::Day, 0,
       Local(2026, 6, 10, 12, 15)},
      {"daily, this very second: today", wednesday, "10:20:00", NotificationRepeatType::Day, 0, wednesday},
      {"daily over the month's end", Local(2026, 6, 30, 23, 0), "22:00", NotificationRepeatType::Day, 0,
       Local(2026, 7, 1, 22, 0)},
      {"no repeat counts as daily", wednesday, "2026/06/10 09:00", NotificationRepeatType::None, 0,
       Local(2026, 6, 11, 9, 0)},
      {"yearly counts as daily", wednesday, "2026-06-10T11:00:05", NotificationRepeatType::Year, 0,
       Local(2026, 6, 10, 11, 0, 5)},
      {"hourly, minute ahead: this hour", wednesday, "08:45", NotificationRepeatType::Hour, 0,
       Local(2026, 6, 10, 10, 45)},
      {"hourly, minute past: next hour", wednesday, "18:15", NotificationRepeatType::Hour, 0,
       Local(2026, 6, 10, 11, 15)},
      {"weekly, later this week", wednesday, "08:00", NotificationRepeatType::Week, 5,
       Local(2026, 6, 12, 8, 0)},
      {"weekly, earlier weekday: next week", wednesday, "08:00", NotificationRepeatType::Week, 1,
       Local(2026, 6, 15, 8, 0)},
      {"weekly, Sunday from Wednesday", wednesday, "08:00", NotificationRepeatType::Week, 0,
       Local(2026, 6, 14, 8, 0)},
      {"weekly, today with the time ahead: today", wednesday, "12:00", NotificationRepeatType::Week, 3,
       Local(2026, 6, 10, 12, 0)},
      {"weekly, today with the time past: in 7 days", wednesday, "08:00", NotificationRepeatType::Week, 3,
       Local(2026, 6, 17, 8, 0)},
      {"monthly, later day: this month", wednesday, "08:00", NotificationRepeatType::Month, 20,
       Local(2026, 6, 20, 8, 0)},
      {"monthly, earlier day: next month", wednesday, "08:00", NotificationRepeatType::Month, 5,
       Local(2026, 7, 5, 8, 0)},
      {"monthly, today with the time past: next month", wednesday, "08:00", NotificationRepeatType::Month, 10,
       Local(2026, 7, 10, 8, 0)},
      {"monthly, today with the time ahead: today", wednesday, "12:00", NotificationRepeatType::Month, 10,
       Local(2026, 6, 10, 12, 0)},
      {"monthly over the year's end", Local(2026, 12, 20, 9, 0), "08:00", NotificationRepeatType::Month, 5,
       Local(2027, 1, 5, 8, 0)},
      {"monthly on the 31st, a month later is the short month's last day", Local(2026, 1, 31, 10, 0), "08:00",
       NotificationRepeatType::Month, 31, Local(2026, 2, 28, 8, 0)},
      {"monthly on the 31st from a 31-day month to a 31-day month", Local(2026, 7, 31, 10, 0), "08:00",
       NotificationRepeatType::Month, 31, Local(2026, 8, 31, 8, 0)},
      {"monthly on the 29th of a leap February", Local(2028, 2, 1, 10, 0), "08:00",
       NotificationRepeatType::Month, 29, Local(2028, 2, 29, 8, 0)},
  };
  for (const auto& c : cases) {
    // Both sides are compared as local text, the form in which the plugin also receives the time.
    EXPECT_EQ(QuorNotification::LocalText(QuorNotification::NextFireTime(c.now, c.time, c.type, c.dayOrWeek)),
              QuorNotification::LocalText(c.expected))
        << c.what;
  }
}

TEST(QuorNotificationTimeTest, BadTimesAndDaysThrow)
{
  const TimePoint june = Local(2026, 6, 10, 10, 20);
  // Covers parts that are absent, values out of range, text after the time and mixed date
  // separators. The date is checked although it does not affect the firing: 30 February is refused
  // even with a good time.
  for (const char* time :
       {"", "abc", "8", "25:00", "12:60", "12:30:61", "2026-02-30 08:00", "2026-13-01 08:00", "2026-06-10",
        "2026-06-10 08:00 and more", "-1:30", "2026-06/10 08:00"}) {
    EXPECT_THROW(QuorNotification::NextFireTime(june, time, NotificationRepeatType::Day, 0),
                 std::invalid_argument)
        << '"' << time << '"';
  }
  // Weekdays outside 0 to 6 and month days outside 1 to 31 are refused, and so is a day that the
  // current month does not have.
  const struct {
    NotificationRepeatType type;
    int dayOrWeek;
  } badDays[] = {
      {NotificationRepeatType::Month, 31},  // June has 30 days
      {NotificationRepeatType::Month, 0},  {NotificationRepeatType::Month, 32},
      {NotificationRepeatType::Week, 7},   {NotificationRepeatType::Week, -1},
  };
  for (const auto& c : badDays) {
    EXPECT_THROW(QuorNotification::NextFireTime(june, "08:00", c.type, c.dayOrWeek), std::invalid_argument)
        << static_cast<int>(c.type) << " day " << c.dayOrWeek;
  }
  // The same day 31 that fails in June is accepted in July. The check looks at the month of the
  // current time; when the firing moves on to a shorter month, the day is cut to its last one, as
  // from 31 January to 28 February.
  EXPECT_NO_THROW(
      QuorNotification::NextFireTime(Local(2026, 7, 10, 10, 0), "08:00", NotificationRepeatType::Month, 31));
}

class QuorNotificationTest : public ::testing::Test, protected lumo::test::GameFixture {
protected:
  std::vector<engine::bridge::DesktopPlugin::CallRecord> NotificationCalls() const
  {
    std::vector<engine::bridge::DesktopPlugin::CallRecord> found;
    for (const auto& call : engine::bridge::DesktopPlugin::Calls()) {
      // Keeps only the calls to the notification class, so other plugin traffic does not disturb
      // the counts.
      if (call.className == QuorNotification::kNotificationClass) {
        found.push_back(call);
      }
    }
    return found;
  }
};

TEST_F(QuorNotificationTest, AddHandsTheFirstFiringToThePlugin)
{
  QuorNotification* notification = QuorNotification::Instance();
  ASSERT_NE(notification, nullptr);
  EXPECT_EQ(notification, QuorNotification::Instance());
  EXPECT_EQ(notification->gameObject().Name(), "SdkBridge");

  // AddLocalNotification reads the clock itself, so the test brackets it with two readings and
  // accepts either result. They differ if the firing moment passes in between: on a Tuesday,
  // 20:30:00 still gives that day, while 20:30:01 gives the Tuesday after.
  const auto before = std::chrono::system_clock::now();
  notification->AddLocalNotification(7, "Lumo", "Your pet is home", "20:30", NotificationRepeatType::Week, 2);
  const auto after = std::chrono::system_clock::now();
  const std::vector<std::string> expected = {QuorNotification::LocalText(QuorNotification::NextFireTime(
                                                 before, "20:30", NotificationRepeatType::Week, 2)),
                                             QuorNotification::LocalText(QuorNotification::NextFireTime(
                                                 after, "20:30", NotificationRepeatType::Week, 2))};

  const auto calls = NotificationCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "addLocalNotification");
  ASSERT_EQ(calls[0].args.size(), 6u);
  EXPECT_EQ(calls[0].args[0], "7");
  // Texts are recorded with their quotes and numbers without, so the quotes are part of the
  // expected value here and for the time below.
  EXPECT_EQ(calls[0].args[1], "\"Lumo\"");
  EXPECT_TRUE(calls[0].args[3] == "\"" + expected[0] + "\"" || calls[0].args[3] == "\"" + expected[1] + "\"")
      << calls[0].args[3];
  EXPECT_EQ(calls[0].args[4], "6") << "the repeat type goes as its number";
  EXPECT_EQ(calls[0].args[5], "2");

  notification->RemoveLocalNotifications();
  EXPECT_EQ(NotificationCalls().back().method, "removeLocalNotifications");
}

// The first firing is worked out before the plugin is called. A bad value therefore reaches the
// caller as an exception and leaves nothing half registered.
TEST_F(QuorNotificationTest, ABadTimeOrDayStopsBeforeThePlugin)
{
  QuorNotification* notification = QuorNotification::Instance();
  EXPECT_THROW(notification->AddLocalNotification(1, "t", "c", "not a time", NotificationRepeatType::Day, 0),
               std::invalid_argument);
  EXPECT_THROW(notification->AddLocalNotification(1, "t", "c", "08:00", NotificationRepeatType::Month, 40),
               std::invalid_argument);
  EXPECT_TRUE(NotificationCalls().empty());
}

TEST_F(QuorNotificationTest, PausingTheAppClearsTheShownNotifications)
{
  // The component must exist before the pause, because it is the one that reacts to it.
  QuorNotification::Instance();
  engine.SetPaused(true);
  // Resuming is included to show that it adds no second call.
  engine.SetPaused(false);
  const auto calls = NotificationCalls();
  ASSERT_EQ(calls.size(), 1u) << "only pausing clears";
  EXPECT_EQ(calls[0].method, "clearLocalNotification");
}

}  // namespace
