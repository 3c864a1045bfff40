#include "engine/ui/UIButton.h"

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

void UIButton::Bind(Binder& binder)
{
  binder.Value("onClick", onClick);
  binder.Value("isEnabled", isEnabled);
}

bool UIButton::Click()
{
  if (!isEnabled || !isActiveAndEnabled()) {
    return false;
  }
  // Copies: a listener may add listeners or destroy this button.
  const auto listeners = listeners_;
  const std::string operation = onClick;
  GameObject& self = gameObject();
  for (const auto& listener : listeners) {
    listener();
  }
  if (!operation.empty()) {
    RunOperation(self, operation);
  }
  return true;
}

void UIButton::OnClick(const Touch& /*touch*/) { Click(); }

bool UIButton::RunOperation(GameObject& from, const std::string& operation)
{
  const auto dot = operation.find('.');
  if (dot == std::string::npos) {
    base::Log::Error("button operation " + operation + " must read CLASS.METHOD");
    return false;
  }
  const std::string className = operation.substr(0, dot);
  const std::string method = operation.substr(dot + 1);
  for (GameObject* at = &from; at != nullptr; at = at->Parent()) {
    for (const auto& component : at->Components()) {
      if (ComponentRegistry::Instance().NameOf(*component) == className) {
        if (component->CallMethod(method)) {
          return true;
        }
        base::Log::Error("button operation " + operation + ": " + className + " has no operation " + method);
        return false;
      }
    }
  }
  base::Log::Error("button operation " + operation + ": no " + className + " above " + from.Path());
  return false;
}

}  // namespace engine
