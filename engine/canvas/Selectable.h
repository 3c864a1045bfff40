#pragma once
// What every interactive canvas widget shares: whether it takes input, and focus. A widget
// takes input when `interactable` is set, it is active and enabled, and no CanvasGroup above
// it turns interaction off. One widget at a time has the focus (Selected()); the focus reads
// as none once that widget is destroyed. A touch going down on a widget that takes input gives
// it the focus; one that does not take input still holds the touch (nothing below gets it).
// The focus is shared with the widget kit's text inputs (UIInput): taking it here takes it there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class Selectable : public Component, public TouchReceiver {
public:
  bool interactable = true;

  void Bind(Binder& binder) override;

  // Whether the player can use this widget now.
  bool IsInteractable() const;

  // Gives this widget the focus.
  void Select();
  bool IsSelected() const;
  // The focused widget, or nullptr.
  static Selectable* Selected();
  static void ClearSelection();

  void OnPress(const Touch& touch) override;

private:
  static Ref<Selectable> selected_;
};

}  // namespace engine
