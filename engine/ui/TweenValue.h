#pragma once
// The part every tween of one value shares: the two ends `from` and `to` (read from its
// template), the straight way between them, and Begin, which reuses the object's tween of
// that kind or adds one. `Tween` is the concrete tween: it says where its value lives,
// `static T Current(const GameObject&)`, and applies the eased value in Apply. The returned
// tween lives as long as its object.
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

namespace engine {

template <class Tween, class T>
class TweenValue : public UITweener {
public:
  T from;
  T to;

  void Bind(Binder& binder) override
  {
    UITweener::Bind(binder);
    binder.Value("from", from);
    binder.Value("to", to);
  }

  // Starts (or restarts) the tween on `object` from the value it has now to `target`, once
  // and without delay.
  static Tween* Begin(GameObject& object, float seconds, T target, TweenCurve curve = TweenCurve::Linear)
  {
    Tween* tween = object.GetComponent<Tween>();
    if (tween == nullptr) {
      tween = object.AddComponent<Tween>();
    }
    tween->from = Tween::Current(object);
    tween->to = target;
    tween->StartOnce(seconds, curve);
    return tween;
  }

protected:
  explicit TweenValue(T rest = {}) : from(rest), to(rest) {}

  // The value `eased` of the way from `from` to `to` (beyond the ends for overshooting curves).
  T Between(float eased) const { return Lerp(from, to, eased); }

private:
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
  {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
  }
};

}  // namespace engine
