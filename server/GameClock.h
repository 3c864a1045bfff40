#pragma once
// The game's clock: wall time since it was made, multiplied by the time scale, on top of the
// wall time of that moment. With scale 60 a journey of an hour of game time passes in a
// real minute. The game rules read time only from here; tests move it with Advance.
// Safe from any thread.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace server {

class GameClock {
public:
  // Throws std::invalid_argument unless 0 < scale <= 100000.
  explicit GameClock(double scale = 1.0);

  double Scale() const { return scale_; }
  // Game time in milliseconds since 1970-01-01 UTC.
  std::int64_t NowMillis() const;
  std::int64_t NowSeconds() const { return NowMillis() / 1000; }
  // Moves game time forward by `gameMillis` (for tests and operators).
  void Advance(std::int64_t gameMillis);

private:
  double scale_;
  std::chrono::steady_clock::time_point startSteady_;
  std::int64_t startWallMillis_;
  std::atomic<std::int64_t> offsetMillis_{0};
};

}  // namespace server
