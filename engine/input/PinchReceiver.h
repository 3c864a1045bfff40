#pragma once
// What hears the two-touch pinch of the touch model. A pinch begins when a second touch goes
// down while the first is down, moves with every move of either, and ends when one of them
// lifts. Each notification gives the distance between the two touches before and after the
// step (equal when it begins and ends) and their middle; a wheel or a key may feed a pinch step
// of its own (TouchInput::PinchBy). One touch never pinches. Main thread only.
#include "engine/core/Math.h"

namespace engine {

struct Pinch {
  enum class Phase { Began, Moved, Ended };

  Phase phase = Phase::Began;
  float previousDistance = 0;  // screen pixels between the touches before this step
  float distance = 0;          // and after it
  Vector2 centre;              // screen pixels, midway between the touches

  // How much the step spreads the touches: above 1 apart, below 1 together; 1 when the
  // distance before was nothing.
  float Factor() const { return previousDistance > 0 ? distance / previousDistance : 1.0f; }
};

class PinchReceiver {
public:
  virtual ~PinchReceiver() = default;
  virtual void OnPinch(const Pinch& pinch) = 0;
};

}  // namespace engine
