#pragma once
// Fades and locks a whole subtree of widgets: the alpha multiplies every widget under it,
// and `interactable` false makes every Selectable under it refuse input.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
  float alpha = 1;
  bool interactable = true;

  void Bind(Binder& binder) override;

  // The product of the alphas of every enabled group from `object` up.
  static float AlphaAt(const GameObject& object);
  // False when an enabled group from `object` up turns interaction off.
  static bool InteractableAt(const GameObject& object);
};

}  // namespace engine
