#pragma once
// Where the frame loop's time comes from: real in the executable, virtual in tests (a
// test advances it by hand and steps frames). A clock gives two times: Now(), monotonic
// seconds that the frame times are made of, and UtcMilliseconds(), the system's UTC time,
// which follows the system clock wherever it goes (it jumps ahead after the machine has
// slept, and wherever the user sets the clock), so it is never used to measure frames.
#include <chrono>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since some fixed start; never goes back.
  virtual double Now() const = 0;
  // Milliseconds since 1970-01-01 00:00:00 UTC, as the system tells it now.
  virtual double UtcMilliseconds() const = 0;
  virtual bool IsVirtual() const = 0;

  // The system's UTC time, for a clock of the executable or when no engine runs.
  static double SystemUtcMilliseconds()
  {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
};

class RealClock final : public Clock {
public:
  double Now() const override
  {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  double UtcMilliseconds() const override { return SystemUtcMilliseconds(); }
  bool IsVirtual() const override { return false; }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Both times move only when told. UTC starts at the system's time of construction in
// whole milliseconds and moves with Advance; AdvanceUtc moves it alone, as a sleep of the
// machine or a change of its clock does.
class VirtualClock final : public Clock {
public:
  double Now() const override { return now_; }
  double UtcMilliseconds() const override { return utcStart_ + utcShift_ + now_ * 1000.0; }
  bool IsVirtual() const override { return true; }
  void Advance(double seconds) { now_ += seconds; }
  void AdvanceUtc(double seconds) { utcShift_ += seconds * 1000.0; }

private:
  double now_ = 0;
  double utcStart_ = static_cast<double>(static_cast<long long>(SystemUtcMilliseconds()));
  double utcShift_ = 0;
};

}  // namespace engine
