#pragma once
// A text input. `value` is what was typed; Submit() ends an edit and runs the listeners. A
// tap on the input gives it the keyboard focus (one input at a time; none once it is
// destroyed), where a window's typing goes. The focus is one for both kits: a tap here takes it
// from a canvas widget, and a canvas widget that takes the focus takes it from here. An empty
// input shows its `placeholder` (a hint of what goes in), paler.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class UIInput : public Component, public TouchReceiver {
public:
  std::string value;
  bool isPassword = false;
  std::string placeholder;
  int characterLimit = 0;  // characters, not bytes; 0: no limit

  void Bind(Binder& binder) override;
  // Replaces the text as typing would (the limit applies), then ends the edit.
  void Type(const std::string& text);
  void AddSubmitListener(std::function<void(const std::string&)> listener) { listeners_.push_back(std::move(listener)); }

  void OnPress(const Touch& touch) override;
  // The input with the keyboard focus, or nullptr.
  static UIInput* Selected() { return selected_.Get(); }
  static void ClearSelection() { selected_.Reset(); }

private:
  std::vector<std::function<void(const std::string&)>> listeners_;
  static inline Ref<UIInput> selected_;
};

}  // namespace engine
