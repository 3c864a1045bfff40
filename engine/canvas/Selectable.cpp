/*
 * Keeps one focus for all canvas widgets in a static reference and decides whether a widget takes
 * input. A press asks IsInteractable before it calls Select; code that calls Select directly skips
 * that test.
 */
#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIInput.h"

namespace engine {

Ref<Selectable> Selectable::selected_;

void Selectable::Bind(Binder& binder)
{
  binder.Value("interactable", interactable);
}

bool Selectable::IsInteractable() const
{
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnPress(const Touch& /*touch*/)
{
  if (IsInteractable()) {
    Select();
  }
}

void Selectable::Select()
{
  // Drops the widget kit's focus first, so the two kits do not both hold one.
  UIInput::ClearSelection();
  selected_ = this;
}

bool Selectable::IsSelected() const
{
  return selected_.Get() == this;
}

Selectable* Selectable::Selected()
{
  return selected_.Get();
}

void Selectable::ClearSelection()
{
  selected_.Reset();
}

}  // namespace engine
