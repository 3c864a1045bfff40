#include "engine/canvas/Canvas.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void Canvas::Bind(Binder& binder)
{
  binder.Value("sortingOrder", sortingOrder);
}

bool Canvas::IsShownOnCanvas(const GameObject& object)
{
  if (!object.activeInHierarchy()) {
    return false;
  }
  // Every canvas above counts: a disabled outer canvas hides nested ones too.
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const Canvas* canvas = at->GetComponent<Canvas>(); canvas != nullptr && !canvas->enabled()) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
