/*
 * Reuses the listener already on an object, so separate callers share one set of callbacks.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/GameObject.h"

namespace engine {

UIEventListener* UIEventListener::Get(GameObject& object)
{
  if (auto* existing = object.GetComponent<UIEventListener>()) {
    return existing;
  }
  return object.AddComponent<UIEventListener>();
}

}  // namespace engine
