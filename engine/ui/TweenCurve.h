#pragma once
// The easing curves of the tweens: factor in [0, 1] -> eased factor (0 -> 0, 1 -> 1).
// EaseOutBack overshoots a little (about 10 %) before settling.
#include <optional>
#include <string_view>

namespace engine {

enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut, EaseOutBack };

float EvaluateCurve(TweenCurve curve, float t);
// "Linear", "EaseIn", "EaseOut", "EaseInOut", "EaseOutBack"; none for any other name.
std::optional<TweenCurve> CurveFromName(std::string_view name);

}  // namespace engine
