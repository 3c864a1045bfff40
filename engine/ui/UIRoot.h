#pragma once
// Marks the root of the widget tree; every panel lives below one. The tree is laid out for a
// screen `manualHeight` units high; with a `manualWidth` it is also never wider than the screen
// (a screen narrower than the layout's shape shrinks it to fit, with room above and below).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIRoot : public Component {
public:
  int manualHeight = 720;
  int manualWidth = 0;  // 0: fit the height only
  void Bind(Binder& binder) override;
  // Screen pixels per unit of the tree on a screen of `screen` pixels.
  float PixelsPerUnit(Vector2 screen) const;
  // The first UI root of the world, or nullptr.
  static UIRoot* First();
};

}  // namespace engine
