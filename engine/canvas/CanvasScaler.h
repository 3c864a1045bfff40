#pragma once
// Scales a canvas laid out for `referenceResolution` to the screen. The screen size is the
// engine's: build settings "screen.width" / "screen.height" when present, else 1280x720;
// tests may set it. Main thread only.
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

  // Canvas units to pixels for the current screen size.
  float ScaleFactor() const;

  // The screen size in pixels.
  static Vector2 ScreenSize();
  static void SetScreenSize(Vector2 size);
  // Forgets a size set by SetScreenSize, so the next read comes from the settings again.
  static void ResetScreenSize();
};

}  // namespace engine
