#pragma once
// The root of a tree of canvas widgets. Its subtree is shown while its object is active in
// the hierarchy and this component is enabled; a higher sortingOrder draws above a lower.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
  int sortingOrder = 0;

  void Bind(Binder& binder) override;
  // Whether the widgets under this canvas are on screen now.
  bool IsShown() const { return isActiveAndEnabled(); }
  // Whether `object` is shown by the nearest canvas above it (true when it has none, so that
  // widgets outside any canvas still describe themselves).
  static bool IsShownOnCanvas(const GameObject& object);
};

}  // namespace engine
