#pragma once
// Tweens the local position of its object from `from` to `to`.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace engine {

class GameObject;

class TweenPosition : public UITweener {
public:
  Vector3 from;
  Vector3 to;

  void Bind(Binder& binder) override;
  // Starts (or restarts) a position tween on `object` from its current local position to
  // `target`, once and without delay; the object's existing TweenPosition is reused. The
  // returned tween lives as long as the object.
  static TweenPosition* Begin(GameObject& object, float seconds, Vector3 target,
                              TweenCurve curve = TweenCurve::Linear);

protected:
  void Apply(float eased) override;
};

}  // namespace engine
