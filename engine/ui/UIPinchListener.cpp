/*
 * Passes two-touch pinches to the callback in `onPinch`: enabling the component registers it with
 * the touch input and disabling it takes it off again.
 */
#include "engine/ui/UIPinchListener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"

namespace engine {

UIPinchListener* UIPinchListener::Get(GameObject& object)
{
  if (auto* existing = object.GetComponent<UIPinchListener>()) {
    return existing;
  }
  return object.AddComponent<UIPinchListener>();
}

void UIPinchListener::OnEnable() { Engine::Require().Touches().AddPinchReceiver(*this); }

void UIPinchListener::OnDisable()
{
  // Disabling can happen with no current engine, and then there is nothing to unregister from.
  if (Engine* engine = Engine::Current()) {
    engine->Touches().RemovePinchReceiver(*this);
  }
}

void UIPinchListener::OnPinch(const Pinch& pinch)
{
  if (onPinch) {
    // A copy: the listener may replace itself.
    const auto call = onPinch;
    call(pinch);
  }
}

}  // namespace engine
