#pragma once
// Tweens the alpha of its object from `from` to `to`, each kept within 0..1: the colour
// alpha of the object's widget, or else the alpha of its panel (which its widgets
// inherit). An object with neither is logged once and left alone.
#include "engine/ui/TweenValue.h"

namespace engine {

class TweenAlpha : public TweenValue<TweenAlpha, float> {
public:
  TweenAlpha() : TweenValue(1) {}

  // The alpha the tween moves: the widget's, else the panel's; 1 when there is neither.
  static float Current(const GameObject& object);

protected:
  void Apply(float eased) override;

private:
  bool warned_ = false;
};

}  // namespace engine
