#include "server/GameClock.h"

#include <stdexcept>

namespace server {

GameClock::GameClock(double scale)
    : scale_(scale),
      startSteady_(std::chrono::steady_clock::now()),
      startWallMillis_(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count())
{
  // The negated test also refuses NaN.
  if (!(scale > 0.0 && scale <= 100000.0)) {
    throw std::invalid_argument("the time scale must be above 0 and at most 100000");
  }
}

std::int64_t GameClock::NowMillis() const
{
  // The steady clock, so that a wall-clock step does not move game time backwards.
  const auto real =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startSteady_);
  return startWallMillis_ + static_cast<std::int64_t>(real.count() * scale_) + offsetMillis_.load();
}

void GameClock::Advance(std::int64_t gameMillis)
{
  offsetMillis_ += gameMillis;
}

}  // namespace server
