#pragma once
// Typing into the focused text input, as a keyboard or an input method delivers it. Typed
// characters go to the end of the input's text (its limit applies, counted in characters, and
// control characters are dropped); a backspace takes the last character off; Enter ends the
// edit, running the input's listeners with its text. An edit also ends, listeners included,
// when the focus may move on: a front end calls EndEdit before a touch goes down, so a button
// pressed next reads the finished text. The focused input is the one holding the keyboard
// focus (shared by both kits): a canvas InputField that takes input or a widget-kit UIInput
// that is shown; none otherwise. Main thread only; a listener's exception propagates to the
// caller.
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class InputField;
class UIInput;

class TextEntry {
public:
  // Whether some input takes typing now (a front end then turns its text input on).
  bool HasTarget();
  // Each returns false when no input takes it.
  bool Insert(std::string_view text);
  bool Backspace();
  bool Submit();
  void EndEdit();

private:
  struct Target {
    UIInput* input = nullptr;
    InputField* field = nullptr;
    explicit operator bool() const { return input != nullptr || field != nullptr; }
  };

  Target Current();
  void End(const Target& target);

  Ref<Component> edited_;
};

}  // namespace engine
