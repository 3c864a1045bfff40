#pragma once
// Tweens the local position of its object from `from` to `to`.
#include "engine/ui/TweenValue.h"

namespace engine {

class TweenPosition : public TweenValue<TweenPosition, Vector3> {
public:
  static Vector3 Current(const GameObject& object);

protected:
  void Apply(float eased) override;
};

}  // namespace engine
