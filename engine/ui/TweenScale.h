#pragma once
// Tweens the local scale of its object from `from` to `to` (both 1, 1, 1 until set).
#include "engine/ui/TweenValue.h"

namespace engine {

class TweenScale : public TweenValue<TweenScale, Vector3> {
public:
  TweenScale() : TweenValue({1, 1, 1}) {}

  static Vector3 Current(const GameObject& object);

protected:
  void Apply(float eased) override;
};

}  // namespace engine
