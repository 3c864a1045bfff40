#pragma once
// Scales a canvas laid out for `referenceResolution` to the screen (engine::Screen). The
// scaler of a canvas sits on the canvas's object or above it; a canvas without one is drawn
// at one pixel per canvas unit. Main thread only.
// Template props: "referenceWidth", "referenceHeight", "matchWidthOrHeight".
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
  Vector2 referenceResolution{720, 1280};
  // 0: match the width, 1: match the height, in between: a blend (in log space).
  float matchWidthOrHeight = 0;

  void Bind(Binder& binder) override;

  // Canvas units to pixels for the current screen size, or for a screen of `screen` pixels.
  float ScaleFactor() const;
  float ScaleFactorFor(Vector2 screen) const;
};

}  // namespace engine
