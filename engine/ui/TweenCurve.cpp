/*
 * Maps progress to an eased factor with one formula per curve, and finds a curve by its exact,
 * case-sensitive name.
 */
#include "engine/ui/TweenCurve.h"

#include <algorithm>

namespace engine {

float EvaluateCurve(TweenCurve curve, float t)
{
  // Outside 0..1 the formulas turn back or run away: EaseOut at 3 would give -3.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case TweenCurve::Linear: return t;
    case TweenCurve::EaseIn: return t * t;
    case TweenCurve::EaseOut: return t * (2 - t);
    // Both halves give 0.5 at the middle, so the curve has no jump.
    case TweenCurve::EaseInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case TweenCurve::EaseOutBack: {
      // The usual back constant: an overshoot of about 10 % at two thirds of the way.
      constexpr float kBack = 1.70158f;
      // Runs from -1 to 0, so the start gives 1 - 2.70158 + 1.70158 = 0 and the end gives 1.
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
  }
  return t;
}

std::optional<TweenCurve> CurveFromName(std::string_view name)
{
  if (name == "Linear")
    return TweenCurve::Linear;
  if (name == "EaseIn")
    return TweenCurve::EaseIn;
  if (name == "EaseOut")
    return TweenCurve::EaseOut;
  if (name == "EaseInOut")
    return TweenCurve::EaseInOut;
  if (name == "EaseOutBack")
    return TweenCurve::EaseOutBack;
  return std::nullopt;
}

}  // namespace engine
