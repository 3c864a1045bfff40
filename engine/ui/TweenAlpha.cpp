/*
 * Reads and writes one alpha. Current and Apply both look for a widget before a panel, so a tween
 * starts from the same value it then changes.
 */
#include "engine/ui/TweenAlpha.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

float TweenAlpha::Current(const GameObject& object)
{
  if (const auto* widget = object.GetComponent<UIWidget>()) {
    return widget->color.a;
  }
  if (const auto* panel = object.GetComponent<UIPanel>()) {
    return panel->alpha;
  }
  return 1;
}

void TweenAlpha::Apply(float eased)
{
  // Overshooting curves would leave the range a colour can have.
  const float alpha = std::clamp(Between(eased), 0.0f, 1.0f);
  if (auto* widget = gameObject().GetComponent<UIWidget>()) {
    widget->color.a = alpha;
    return;
  }
  if (auto* panel = gameObject().GetComponent<UIPanel>()) {
    panel->alpha = alpha;
    return;
  }
  if (!warned_) {
    // Not cleared again, so later calls on this tween stay silent.
    warned_ = true;
    base::Log::Warning("alpha tween on " + gameObject().Path() + ": no widget or panel to fade");
  }
}

}  // namespace engine
