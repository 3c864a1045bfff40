/*
 * Finds the object a touch lands on by walking the layout's entries from last to first. Entries
 * that cannot take the point are skipped, and the first one left ends the search, receiver or not.
 */
#include "engine/input/HitTest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchReceiver.h"
#include "engine/render/ScreenLayout.h"

namespace engine {

namespace {

// The nearest object from `object` up that has a touch receiver, or nullptr.
GameObject* NearestReceiver(GameObject& object)
{
  for (GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (HitTest::HasReceiver(*at)) {
      return at;
    }
  }
  return nullptr;
}

}  // namespace

bool HitTest::HasReceiver(const GameObject& object)
{
  for (const auto& component : object.Components()) {
    if (component->isActiveAndEnabled() && TouchReceiver::Listening(*component) != nullptr) {
      return true;
    }
  }
  return false;
}

HitResult HitTest::At(const ScreenLayout& layout, Vector2 point)
{
  const auto& entries = layout.Entries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!entry->touchable || !entry->TouchHolds(point) || !entry->clip.Contains(point)) {
      continue;
    }
    GameObject* object = entry->handle.Get();
    if (object == nullptr || !object->activeInHierarchy()) {
      continue;  // gone or hidden since the pass
    }
    HitResult result;
    result.topmost = object;
    // A Canvas entry hands the touch to the nearest object upwards that listens; an entry of
    // another kit must listen itself. With no listener target is null while topmost is still set,
    // so lower entries are not tried.
    result.target = entry->kit == ScreenLayout::Kit::Canvas ? NearestReceiver(*object)
                    : HasReceiver(*object)                  ? object
                                                            : nullptr;
    return result;
  }
  return {};
}

}  // namespace engine
