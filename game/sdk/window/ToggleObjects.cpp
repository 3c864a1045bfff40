/*
 * Turns the path lists read by Bind into object references at Awake, then switches those objects
 * on each change of the toggle. Bind must have filled the lists before Awake resolves them.
 */
#include "game/sdk/window/ToggleObjects.h"

#include "engine/canvas/Toggle.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

void ToggleObjects::Bind(engine::Binder& binder)
{
  binder.Value("activeObjects", activePaths_);
  binder.Value("deActiveObjects", deActivePaths_);
}

void ToggleObjects::Resolve(const std::vector<std::string>& paths,
                            std::vector<engine::Ref<engine::GameObject>>& into)
{
  engine::GameObject* root = &gameObject();
  while (root->Parent() != nullptr) {
    root = root->Parent();
  }
  for (const std::string& path : paths) {
    // "/Panel/Row" is looked up as "Panel/Row" from the topmost ancestor, while "Row" is looked up
    // from this object.
    engine::GameObject* found = path.starts_with("/") ? root->FindChild(std::string_view(path).substr(1))
                                                      : gameObject().FindChild(path);
    if (found == nullptr) {
      SDKLog::LogError("ToggleObjects: " + gameObject().Path() + " names no object at " + path);
      continue;
    }
    into.emplace_back(found);
  }
}

void ToggleObjects::Awake()
{
  Resolve(activePaths_, activeObjects);
  Resolve(deActivePaths_, deActiveObjects);
  auto* toggle = gameObject().GetComponent<engine::Toggle>();
  if (toggle == nullptr) {
    SDKLog::LogError("ToggleObjects: " + gameObject().Path() + " has no toggle");
    return;
  }
  const engine::Ref<ToggleObjects> self = this;
  toggle->AddListener([self](bool value) {
    if (self) {
      self->Apply(value);
    }
  });
  // Applied once directly, so the objects match the toggle before its first change.
  Apply(toggle->isOn);
}

void ToggleObjects::Apply(bool value)
{
  for (const auto& object : activeObjects) {
    if (object) {
      object->SetActive(value);
    }
  }
  // This loop runs second, so an object named in both lists ends up with the inverted value.
  for (const auto& object : deActiveObjects) {
    if (object) {
      object->SetActive(!value);
    }
  }
}

}  // namespace QuorSDK
