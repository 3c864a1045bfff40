#include "engine/ui/TweenScale.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void TweenScale::Bind(Binder& binder)
{
  UITweener::Bind(binder);
  binder.Value("from", from);
  binder.Value("to", to);
}

TweenScale* TweenScale::Begin(GameObject& object, float seconds, Vector3 target, TweenCurve curve)
{
  TweenScale* tween = object.GetComponent<TweenScale>();
  if (tween == nullptr) {
    tween = object.AddComponent<TweenScale>();
  }
  tween->from = object.transform().localScale;
  tween->to = target;
  tween->StartOnce(seconds, curve);
  return tween;
}

void TweenScale::Apply(float eased)
{
  Vector3& scale = transform().localScale;
  scale.x = from.x + (to.x - from.x) * eased;
  scale.y = from.y + (to.y - from.y) * eased;
  scale.z = from.z + (to.z - from.z) * eased;
}

}  // namespace engine
