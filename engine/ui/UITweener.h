#pragma once
// Base of the tweens: a component that moves one value of its object from `from` to `to`
// over `duration` engine seconds along a curve, one step per frame in Update (scaled by
// engine::Time::deltaTime()). It disables itself when it arrives, and dies with its
// object. Play() starts again from the beginning.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/TweenCurve.h"

namespace engine {

class UITweener : public Component {
public:
  float duration = 1;
  TweenCurve curve = TweenCurve::Linear;

  void Bind(Binder& binder) override;
  void Play();
  void Update() override;
  // Jumps to a point of the way, 0 (start) to 1 (end), as the curve gives it.
  void Sample(float factor);
  bool IsFinished() const { return elapsed_ >= duration; }

protected:
  // Applies the eased factor (may leave [0, 1] for overshooting curves).
  virtual void Apply(float eased) = 0;

private:
  float elapsed_ = 0;
};

}  // namespace engine
