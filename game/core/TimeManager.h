#pragma once
// The game clock: Unix epoch seconds and milliseconds of the device, the epoch corrected
// by an offset to the server's clock (the clock the screens compare server time stamps
// with), a server-based wall clock that advances with the device's time, and the display
// formats of dates and durations.
//
// The device's time is the UTC time of the engine's clock (the system clock in the
// executable, so it follows the machine across a sleep or a change of its clock; without
// a running engine, the system clock itself), moved by the offset SetDeviceClock sets (a
// trusted time source, or a test). A test on a virtual clock drives every value here. The
// engine's frame times stay monotonic; only loginGameTime and saveTime are read from them.
//
// Dates (DateTime) are calendar values in milliseconds without a time zone; functions
// that say "local" shift by the device's offset from UTC at the epoch origin, as the
// server's time stamps are read. Formats follow the custom date patterns: yyyy yy MM M
// dd d HH H hh h mm m ss s f.. tt, '...' quoted text, \x a literal character; every
// other character stands for itself. Dates run from the year 1 to 9999: FormatDate (and
// so GetTime, GetTimeString, DateStringFromNow) throws std::invalid_argument for one
// outside, as GetTime does for a time stamp that is not a decimal integer. Main thread only.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/ManagerBase.h"

class TimeManager : public ManagerBase<TimeManager> {
public:
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

  static constexpr std::string_view kShortDateFormat = "yyyy-MM-dd";
  static constexpr std::string_view kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

  // The engine's real-time counter (seconds, truncated) when the server time was taken.
  int loginGameTime = 0;
  // The server's time at that moment; the epoch origin until InitTime.
  DateTime loginServerTime{};
  // The second of the day (0..86399) of loginServerTime.
  int onlineTime = 0;
  // Offsets server - device; 0 until set.
  static inline int gapTimeWithServer = 0;
  static inline int gapTimeWithServerNowJump = 0;
  static inline std::int64_t gapMillTimeWithServer = 0;
  // The real-time counter when the server time was taken.
  float saveTime = 0;

  // Whole device seconds since the epoch, truncated toward zero.
  static std::int64_t GetEpoch();
  static double GetEpochMill();
  static void SetGapTime(int serverTime);
  static void SetGapTimeNotJump(int serverTime);
  static void SetGapMillTime(std::int64_t serverMillTime);
  // The server-corrected epoch in seconds: the clock the screens use.
  static std::int64_t GetEpochSyn();
  static std::int64_t GetEpochSynNotJump();
  static double GetEpochSynMill();
  static std::int64_t BossNow() { return GetEpochSyn(); }

  // Takes the server's time (epoch milliseconds) as the base of serverTime.
  void InitTime(std::int64_t milliSecond);
  // loginServerTime advanced by the device time passed since InitTime.
  DateTime serverTime() const;
  // The second of the day of serverTime.
  int nowTime() const;
  // The local second of the day of the corrected epoch.
  int TimeEpochSynToDataTime() const;
  // The span from now (corrected epoch) to `time` as hours:minutes:seconds, the hours
  // not wrapped at a day.
  std::string GetTimeHHMMSS(int time) const;
  // `time` epoch seconds in the format `type`; a type of exactly 8 characters asks for
  // the duration hours:minutes:seconds instead (valid below 31 days).
  static std::string GetTimeString(int time, const std::string& type);
  // The local date of a time stamp in epoch seconds given as decimal text.
  static DateTime GetTime(const std::string& timeStamp);
  // How long ago the date epoch + `t` milliseconds was, by serverTime, as a language text
  // (the short date beyond 60 days).
  std::string DateStringFromNow(std::int64_t t) const { return DateStringFromNow(serverTime(), t); }
  static std::string DateStringFromNow(DateTime now, std::int64_t t);

  static std::string FormatDate(DateTime date, std::string_view format);
  static int SecondOfDay(DateTime date);

  // The device's epoch now is `epochMill`; later reads move with the engine clock's UTC time.
  static void SetDeviceClock(double epochMill);
  // Every offset back to 0: the device time is the clock's own (tests).
  static void ResetClock();

private:
  // The device's epoch in milliseconds when InitTime took the server's time.
  double loginEpochMill_ = 0;

  static inline double deviceClockOffset_ = 0;
  static double ClockUtcMill();
  static double RealTime();
  static std::int64_t LocalOffsetSeconds();
};
