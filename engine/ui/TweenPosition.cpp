#include "engine/ui/TweenPosition.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void TweenPosition::Bind(Binder& binder)
{
  UITweener::Bind(binder);
  binder.Value("from", from);
  binder.Value("to", to);
}

TweenPosition* TweenPosition::Begin(GameObject& object, float seconds, Vector3 target, TweenCurve curve)
{
  TweenPosition* tween = object.GetComponent<TweenPosition>();
  if (tween == nullptr) {
    tween = object.AddComponent<TweenPosition>();
  }
  tween->from = object.transform().localPosition;
  tween->to = target;
  tween->StartOnce(seconds, curve);
  return tween;
}

void TweenPosition::Apply(float eased)
{
  Vector3& position = transform().localPosition;
  position.x = from.x + (to.x - from.x) * eased;
  position.y = from.y + (to.y - from.y) * eased;
  position.z = from.z + (to.z - from.z) * eased;
}

}  // namespace engine
