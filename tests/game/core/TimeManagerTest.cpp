/*
 * Pins time to a known instant and checks how TimeManager turns it into epochs, server-corrected
 * times, dates, spans and age texts. The fixture fixes the device clock, the local zone and the
 * text table, and the tests move time on through the engine's virtual clock, so expected values
 * can be exact. The offsets are static state shared between tests, which is why the clock is reset
 * both before and after each fixture test. The last test formats plain second counts and needs no
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content_formats/XmlTableReader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/core/TimeManager.h"
#include "game/core/ValueTool.h"
#include "support/GameFixture.h"

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kNowSeconds = 1700000000;
constexpr std::int64_t kNowMs = kNowSeconds * 1000;
constexpr std::int64_t kDayMs = 86400000;

// The device's zone for one test: eight hours east of UTC, no daylight saving.
class LocalZone {
public:
  explicit LocalZone(const char* zone)
  {
    // setenv may invalidate the pointer getenv returned, so the old value is copied first. If TZ
    // was unset, previous_ stays empty and the destructor removes the variable instead of leaving
    // an empty one behind.
    if (const char* old = std::getenv("TZ")) {
      previous_ = old;
    }
    setenv("TZ", zone, 1);
    // The C library keeps the zone it last read; tzset makes it take up the new value.
    tzset();
  }
  ~LocalZone()
  {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

private:
  std::optional<std::string> previous_;
};

class TimeManagerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  TimeManagerTest()
  {
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
    TimeManager::ResetClock();
    // The extra 250.5 ms expose truncation: second epochs must drop them, the millisecond epoch
    // must keep them. A half is exact in a double of this size.
    TimeManager::SetDeviceClock(static_cast<double>(kNowMs) + 250.5);
    clock = TimeManager::instance();
    // The age texts take their wording from these rows; {0} is where the count goes, so seven days
    // read "7 d".
    XmlManager::SetTable(XmlManager::XmlType::language,
                         std::make_shared<content::DataTable>(content::XmlTableReader::Read(
                             "language", R"(<r><language id="-40997" name="a month ago"/>
                                            <language id="-40998" name="two weeks ago"/>
                                            <language id="-40999" name="a week ago"/>
                                            <language id="-41000" name="{0} d"/>
                                            <language id="-41001" name="{0} h"/>
                                            <language id="-41002" name="{0} min"/>
                                            <language id="-41003" name="{0} s"/></r>)")));
  }
  ~TimeManagerTest() override { TimeManager::ResetClock(); }

  TimeManager* clock = nullptr;
  // Member initializers run before the constructor's body, so the zone is in force before the
  // clock is set up. POSIX counts offsets westward, hence -8 for a zone east of UTC.
  LocalZone zone{"XYZ-8"};
};

TEST_F(TimeManagerTest, TheDeviceEpochAdvancesWithTheEnginesRealTime)
{
  EXPECT_EQ(TimeManager::GetEpoch(), kNowSeconds);
  EXPECT_DOUBLE_EQ(TimeManager::GetEpochMill(), static_cast<double>(kNowMs) + 250.5);
  EXPECT_EQ(TimeManager::GetEpochSyn(), kNowSeconds) << "no offset until one is set";
  engine.Advance(10.0);
  EXPECT_EQ(TimeManager::GetEpoch(), kNowSeconds + 10);
  EXPECT_EQ(TimeManager::BossNow(), kNowSeconds + 10);
}

TEST_F(TimeManagerTest, TheDeviceEpochFollowsTheSystemClockAcrossASleepWhileFrameTimeStaysMonotonic)
{
  auto& virtualClock = dynamic_cast<engine::VirtualClock&>(engine.GetClock());
  // The server wall clock starts three seconds behind the time it is given, so it reads kNowMs
  // here and kNowMs + 3601000 after the jump of 3600 s and one engine second.
  clock->InitTime(kNowMs + 3000);
  const double realTimeBefore = engine.Frame().realTime;
  // The machine sleeps for an hour: the system's UTC time jumps, the monotonic time does not.
  virtualClock.AdvanceUtc(3600.0);
  engine.Advance(1.0);
  EXPECT_EQ(TimeManager::GetEpoch(), kNowSeconds + 3601);
  EXPECT_EQ(TimeManager::GetEpochSyn(), kNowSeconds + 3601);
  EXPECT_EQ(clock->serverTime(), TimeManager::DateTime(std::chrono::milliseconds(kNowMs + 3601000)));
  EXPECT_DOUBLE_EQ(engine.Frame().realTime - realTimeBefore, 1.0) << "frames measure monotonic time only";

  // The clock set back by a minute is followed too.
  virtualClock.AdvanceUtc(-60.0);
  EXPECT_EQ(TimeManager::GetEpoch(), kNowSeconds + 3541);
}

TEST_F(TimeManagerTest, ServerOffsetsCorrectTheEpochs)
{
  // The setters take the server's time and store its difference from the device's: 1700000100 -
  // 1700000000 = 100.
  TimeManager::SetGapTime(static_cast<int>(kNowSeconds + 100));
  TimeManager::SetGapTimeNotJump(static_cast<int>(kNowSeconds - 7));
  TimeManager::SetGapMillTime(kNowMs + 5000);
  EXPECT_EQ(TimeManager::gapTimeWithServer, 100);
  EXPECT_EQ(TimeManager::gapTimeWithServerNowJump, -7);
  EXPECT_EQ(TimeManager::gapMillTimeWithServer, 5000 - 250) << "the fraction of the device time is cut off";
  EXPECT_TRUE(log.Contains("nowStr = 1700000000250.5"));
  engine.Advance(2.0);
  EXPECT_EQ(TimeManager::GetEpochSyn(), kNowSeconds + 102);
  EXPECT_EQ(TimeManager::GetEpochSynNotJump(), kNowSeconds - 5);
  // The device now reads kNowMs + 2250.5 and the stored offset is 4750, which makes kNowMs +
  // 7000.5; the half comes from the device reading, not from the offset.
  EXPECT_DOUBLE_EQ(TimeManager::GetEpochSynMill(), static_cast<double>(kNowMs + 2000 + 5000) + 0.5);
}

TEST_F(TimeManagerTest, TheServerWallClockStartsThreeSecondsBackAndRunsWithRealTime)
{
  clock->InitTime(kNowMs);
  EXPECT_EQ(clock->loginGameTime, 0);
  // 22:13:20 less three seconds, counted in UTC; in the device's zone it would be 06:13:17.
  EXPECT_EQ(clock->onlineTime, 22 * 3600 + 13 * 60 + 17);
  EXPECT_EQ(clock->serverTime(), TimeManager::DateTime(std::chrono::milliseconds(kNowMs - 3000)));
  engine.Advance(7200.0);
  EXPECT_EQ(clock->serverTime(), TimeManager::DateTime(std::chrono::milliseconds(kNowMs - 3000 + 7200000)));
  EXPECT_EQ(clock->nowTime(), 13 * 60 + 17) << "past midnight the second of the day starts again";
}

TEST_F(TimeManagerTest, LocalSecondOfDayAndTimeStampsUseTheDevicesZone)
{
  // 80000 + 28800 = 108800 wraps past 86400 to 22400, which is 06:13:20 local time.
  EXPECT_EQ(clock->TimeEpochSynToDataTime(), (22 * 3600 + 13 * 60 + 20 + 8 * 3600) % 86400);
  EXPECT_EQ(TimeManager::FormatDate(TimeManager::GetTime("1700000000"), TimeManager::kDateTimeFormat),
            "2023-11-15 06:13:20");
  EXPECT_TRUE(log.Contains("toNow 2023-11-15 06:13:20"));
  // Malformed text, numbers too large and dates outside the years 1 to 9999 are refused with the
  // same exception. The last two entries lie one second beyond the limits accepted below. Those
  // limits hold in local time, so they sit 28800 s before the UTC ones.
  for (const char* bad :
       {"", "17e8", "12 ", "abc", "99999999999999999999", "922337203686", "-62135625601", "253402272000"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TimeManager::GetTime(bad), std::invalid_argument);
  }
  EXPECT_EQ(TimeManager::FormatDate(TimeManager::GetTime("253402271999"), "yyyy-MM-dd HH:mm:ss"),
            "9999-12-31 23:59:59");
  EXPECT_EQ(TimeManager::FormatDate(TimeManager::GetTime("-62135625600"), "yyyy-MM-dd HH:mm:ss"),
            "0001-01-01 00:00:00");
}

TEST_F(TimeManagerTest, SpansAndDurationsAreHoursMinutesSeconds)
{
  const int now = static_cast<int>(kNowSeconds);
  // The argument is an end time and the text is the span from now to it. Hours do not wrap at a
  // day: 90061 s is 25 h and 61 s.
  EXPECT_EQ(clock->GetTimeHHMMSS(now + 90061), "25:01:01");
  EXPECT_EQ(clock->GetTimeHHMMSS(now), "00:00:00");
  // Division truncates toward zero, so -61 s splits into 0 h, -1 min and -1 s.
  EXPECT_EQ(clock->GetTimeHHMMSS(now - 61), "00:-01:-01") << "a span in the past keeps its signs";

  struct Case {
    int time;
    const char* type;
    const char* text;
  };
  // The date patterns are applied in UTC, so 22:13 appears despite the local zone. Quotes and a
  // backslash make literal text: in the last row the first s is copied and the second becomes 5.
  const std::vector<Case> cases = {
      {3661, "12345678", "01:01:01"},
      {90061, "HH:mm:ss", "25:01:01"},  // eight characters: a duration, whatever they say
      {0, "yyyy", "1970"},
      {static_cast<int>(kNowSeconds), "yyyy-MM-dd HH:mm", "2023-11-14 22:13"},
      {static_cast<int>(kNowSeconds), "yy/M/d h:m:s tt", "23/11/14 10:13:20 PM"},
      {0, "dddd, MMM d 'at' h t", "Thursday, Jan 1 at 12 A"},
      {5, "\\s=s", "s=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(TimeManager::GetTimeString(c.time, c.type), c.text);
  }
  EXPECT_TRUE(log.Contains("time:3661"));
}

TEST_F(TimeManagerTest, AgesAreTextsWithStrictBounds)
{
  clock->InitTime(kNowMs + 3000);  // the server wall clock reads kNowMs
  struct Case {
    std::int64_t ageMs;
    const char* text;
  };
  // An age exactly on a limit still takes the smaller unit: one day is "24 h", a millisecond more
  // is "1 d". Counts are cut, so 999 ms is "0 s". The first row's date is in UTC; locally it would
  // already be 16 September.
  const std::vector<Case> cases = {
      {60 * kDayMs + 1, "2023-09-15"},
      {60 * kDayMs, "a month ago"},
      {30 * kDayMs + 1, "a month ago"},
      {30 * kDayMs, "two weeks ago"},
      {14 * kDayMs + 1, "two weeks ago"},
      {14 * kDayMs, "a week ago"},
      {7 * kDayMs + 1, "a week ago"},
      {7 * kDayMs, "7 d"},
      {kDayMs + 1, "1 d"},
      {kDayMs, "24 h"},
      {3600001, "1 h"},
      {3600000, "60 min"},
      {60001, "1 min"},
      {60000, "60 s"},
      {999, "0 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageMs);
    EXPECT_EQ(clock->DateStringFromNow(kNowMs - c.ageMs), c.text);
    EXPECT_EQ(ValueTool::DateStringFromNow(kNowMs - c.ageMs), c.text);
  }
}

TEST(DurationFormat, MinutesSecondsAndHoursMinutesSeconds)
{
  // Minutes never roll over into hours, so 6000 s is 100:00, and a negative count reads as zero.
  const std::vector<std::pair<int, const char*>> short_ = {{-5, "00:00"},  {0, "00:00"},   {9, "00:09"},
                                                           {59, "00:59"},  {60, "01:00"},  {599, "09:59"},
                                                           {600, "10:00"}, {605, "10:05"}, {6000, "100:00"}};
  for (const auto& [s, text] : short_) {
    EXPECT_EQ(ValueTool::GetFormatTime(s), text) << s;
  }
  // Hours are padded to two digits but may grow: 360000 / 3600 = 100.
  const std::vector<std::pair<int, const char*>> big = {
      {-1, "00:00:00"},    {0, "00:00:00"},     {3661, "01:01:01"},  {35999, "09:59:59"},
      {36000, "10:00:00"}, {36599, "10:09:59"}, {36600, "10:10:00"}, {360000, "100:00:00"}};
  for (const auto& [s, text] : big) {
    EXPECT_EQ(ValueTool::GetFormatTimeBig(s), text) << s;
  }
}

}  // namespace
