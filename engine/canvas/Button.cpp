#include "engine/canvas/Button.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"

namespace engine {

void Button::Bind(Binder& binder)
{
  Selectable::Bind(binder);
  binder.Value("onClick", onClick);
}

void Button::AddListener(std::function<void()> listener)
{
  listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners()
{
  listeners_.clear();
}

void Button::OnClick(const Touch& /*touch*/) { Click(); }

void Button::Click()
{
  if (!IsInteractable() || !gameObject().activeInHierarchy()) {
    return;
  }
  // Copies and a Ref: a listener may add listeners, or close the window and destroy this button.
  const auto listeners = listeners_;
  const std::string operation = onClick;
  const Ref<GameObject> self = &gameObject();
  for (const auto& listener : listeners) {
    listener();
  }
  if (!operation.empty() && self) {
    UIButton::RunOperation(*self, operation);
  }
}

}  // namespace engine
