#pragma once
// A text input. `value` is what was typed; Submit() ends an edit and runs the listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class UIInput : public Component {
public:
  std::string value;
  bool isPassword = false;
  int characterLimit = 0;  // 0: no limit

  void Bind(Binder& binder) override;
  // Replaces the text as typing would (the limit applies), then ends the edit.
  void Type(const std::string& text);
  void AddSubmitListener(std::function<void(const std::string&)> listener) { listeners_.push_back(std::move(listener)); }

private:
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
