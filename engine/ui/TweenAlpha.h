#pragma once
// Tweens the alpha of its object from `from` to `to`, each kept within 0..1: the colour
// alpha of the object's widget, or else the alpha of its panel (which its widgets
// inherit). An object with neither is logged once and left alone.
#include "engine/ui/UITweener.h"

namespace engine {

class GameObject;

class TweenAlpha : public UITweener {
public:
  float from = 1;
  float to = 1;

  void Bind(Binder& binder) override;
  // Starts (or restarts) an alpha tween on `object` from its current alpha to `target`, once
  // and without delay; the object's existing TweenAlpha is reused. The returned tween lives as
  // long as the object.
  static TweenAlpha* Begin(GameObject& object, float seconds, float target, TweenCurve curve = TweenCurve::Linear);

  // The alpha the tween moves: the widget's, else the panel's; 1 when there is neither.
  static float AlphaOf(const GameObject& object);

protected:
  void Apply(float eased) override;

private:
  bool warned_ = false;
};

}  // namespace engine
