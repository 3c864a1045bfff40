/*
 * Turns a click into its effects: Click runs the listeners in the order they were added, then the
 * operation named in the template. Touches take the same path.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIOperation.h"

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
  // Fetched before the listeners run, since afterwards this button and its members may be gone.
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
  return UIOperation::Run(from, operation);
}

}  // namespace engine
