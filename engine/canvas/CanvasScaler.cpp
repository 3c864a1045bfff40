/*
 * Turns a screen size into one scale factor by blending the width and height ratios as logarithms.
 */
#include "engine/canvas/CanvasScaler.h"

#include <cmath>

#include "engine/core/Binder.h"
#include "engine/device/Screen.h"

namespace engine {

void CanvasScaler::Bind(Binder& binder)
{
  binder.Value("referenceWidth", referenceResolution.x);
  binder.Value("referenceHeight", referenceResolution.y);
  binder.Value("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(Screen::Size()); }

float CanvasScaler::ScaleFactorFor(Vector2 screen) const
{
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
  // With the 720x1280 reference, a 1440x1280 screen gives logs 1 and 0; a match of 0.5 yields
  // exp2(0.5), about 1.41, the geometric mean of ratios 2 and 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
