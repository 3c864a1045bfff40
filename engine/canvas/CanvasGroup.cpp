/*
 * Works out the combined effect of the enabled groups on an object and its ancestors, walking the
 * parent chain afresh on each call.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Bind(Binder& binder)
{
  binder.Value("alpha", alpha);
  binder.Value("interactable", interactable);
}

float CanvasGroup::AlphaAt(const GameObject& object)
{
  float alpha = 1;
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    // A disabled group is skipped without ending the walk: alphas 0.5 and 0.5 with a disabled 0
    // between them give 0.25.
    if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
      alpha *= group->alpha;
    }
  }
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object)
{
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const CanvasGroup* group = at->GetComponent<CanvasGroup>();
        group != nullptr && group->enabled() && !group->interactable) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
