#include "engine/ui/UITweener.h"

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/FrameTime.h"

namespace engine {

void UITweener::Bind(Binder& binder)
{
  binder.Value("duration", duration);
  std::string curveName;
  binder.Value("curve", curveName);
  if (!curveName.empty()) {
    if (auto named = CurveFromName(curveName)) {
      curve = *named;
    } else {
      base::Log::Warning("tween curve " + curveName + " unknown: linear used");
    }
  }
}

void UITweener::Play()
{
  elapsed_ = 0;
  Sample(0);
  SetEnabled(true);
}

void UITweener::Update()
{
  elapsed_ += Time::deltaTime();
  Sample(duration > 0 ? elapsed_ / duration : 1);
  if (IsFinished()) {
    SetEnabled(false);
  }
}

void UITweener::Sample(float factor)
{
  Apply(EvaluateCurve(curve, factor));
}

}  // namespace engine
