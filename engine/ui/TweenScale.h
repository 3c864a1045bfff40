#pragma once
// Tweens the local scale of its object from `from` to `to`.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace engine {

class GameObject;

class TweenScale : public UITweener {
public:
  Vector3 from{1, 1, 1};
  Vector3 to{1, 1, 1};

  void Bind(Binder& binder) override;
  // Starts (or restarts) a scale tween on `object` from its current scale to `target`, once
  // and without delay; the object's existing TweenScale is reused. The returned tween lives as
  // long as the object.
  static TweenScale* Begin(GameObject& object, float seconds, Vector3 target,
                           TweenCurve curve = TweenCurve::Linear);

protected:
  void Apply(float eased) override;
};

}  // namespace engine
