#pragma once
// Where the frame loop's time comes from: real in the executable, virtual in tests (a
// test advances it by hand and steps frames).
#include <chrono>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since some fixed start.
  virtual double Now() const = 0;
  virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
public:
  double Now() const override
  {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool IsVirtual() const override { return false; }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
  double Now() const override { return now_; }
  bool IsVirtual() const override { return true; }
  void Advance(double seconds) { now_ += seconds; }

private:
  double now_ = 0;
};

}  // namespace engine
