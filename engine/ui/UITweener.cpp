/*
 * Advances a tween by frame time and hands the eased result to the subclass's Apply. Each Update
 * adds to `elapsed_`, the single record of progress; Factor turns it into a point of the way, and
 * Sample puts that through the curve. On arrival a "Once" tween goes through Finish, while the
 * other styles keep counting.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIOperation.h"

namespace engine {

void UITweener::Bind(Binder& binder)
{
  binder.Value("duration", duration);
  binder.Value("delay", delay);
  binder.Value("onFinished", onFinished);
  std::string curveName;
  binder.Value("curve", curveName);
  if (!curveName.empty()) {
    if (auto named = CurveFromName(curveName)) {
      curve = *named;
    } else {
      base::Log::Warning("tween curve " + curveName + " unknown: linear used");
    }
  }
  std::string styleName;
  binder.Value("style", styleName);
  if (!styleName.empty()) {
    if (auto named = StyleFromName(styleName)) {
      style = *named;
    } else {
      base::Log::Warning("tween style " + styleName + " unknown: once used");
    }
  }
}

std::optional<UITweener::Style> UITweener::StyleFromName(std::string_view name)
{
  if (name == "Once")
    return Style::Once;
  if (name == "Loop")
    return Style::Loop;
  if (name == "PingPong")
    return Style::PingPong;
  return std::nullopt;
}

void UITweener::Play()
{
  ResetToBeginning();
  SetEnabled(true);
}

void UITweener::StartOnce(float seconds, TweenCurve shape)
{
  duration = seconds;
  curve = shape;
  style = Style::Once;
  // Play comes last: its reset applies the start value at once, so the subclass must have set its
  // ends by now.
  delay = 0;
  Play();
}

void UITweener::ResetToBeginning()
{
  elapsed_ = 0;
  Sample(0);
}

bool UITweener::IsFinished() const { return style == Style::Once && elapsed_ >= delay + duration; }

float UITweener::Factor() const
{
  const float running = elapsed_ - delay;
  if (running <= 0) {
    return 0;
  }
  // Avoids dividing by zero: without a positive duration the tween is at its end as soon as the
  // delay has passed, whatever the style.
  if (!(duration > 0)) {
    return 1;
  }
  const float laps = running / duration;
  switch (style) {
    case Style::Once:
      return laps >= 1 ? 1 : laps;
    case Style::Loop:
      // Keeps the fraction of the lap: 2.25 laps give 0.25, and exactly 2 give 0.
      return laps - std::floor(laps);
    case Style::PingPong: {
      // 0 -> 1 on even laps, 1 -> 0 on odd ones.
      const float phase = std::fmod(laps, 2.0f);
      // At 1.25 laps the way back has begun: 2 - 1.25 gives 0.75.
      return phase <= 1 ? phase : 2 - phase;
    }
  }
  return 1;
}

void UITweener::Update()
{
  elapsed_ += Time::deltaTime();
  if (elapsed_ < delay) {
    return;
  }
  Sample(Factor());
  if (IsFinished()) {
    Finish();
  }
}

void UITweener::Finish()
{
  // Must precede the listeners, or it would undo a Play() made by one of them.
  SetEnabled(false);
  // Copies: a listener may add listeners, play the tween again or destroy its object.
  const auto listeners = finished_;
  const std::string operation = onFinished;
  const Ref<GameObject> self(&gameObject());
  for (const auto& listener : listeners) {
    listener();
  }
  // Skipped when a listener has destroyed the object.
  if (!operation.empty() && self) {
    UIOperation::Run(*self.Get(), operation);
  }
}

void UITweener::Sample(float factor)
{
  Apply(EvaluateCurve(curve, factor));
}

}  // namespace engine
