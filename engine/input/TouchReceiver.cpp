/*
 * Finds the receiver side of a component by a run-time cast, so it works for classes that derive
 * from both types; HearsTouches is asked on every call.
 */
#include "engine/input/TouchReceiver.h"

#include "engine/core/Component.h"

namespace engine {

TouchReceiver* TouchReceiver::Listening(Component& component)
{
  auto* receiver = dynamic_cast<TouchReceiver*>(&component);
  return receiver != nullptr && receiver->HearsTouches() ? receiver : nullptr;
}

const TouchReceiver* TouchReceiver::Listening(const Component& component)
{
  const auto* receiver = dynamic_cast<const TouchReceiver*>(&component);
  return receiver != nullptr && receiver->HearsTouches() ? receiver : nullptr;
}

}  // namespace engine
