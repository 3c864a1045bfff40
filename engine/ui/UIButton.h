#pragma once
// A clickable control. A template binds its click to an operation by name,
// "CLASS.METHOD": the nearest component of that registered class on this object or a
// parent, method from the class's method table. Listeners added in code run too. A touch
// that goes down and up on the button clicks it; a disabled button lets touches through to
// what lies below, as if it were not there.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class UIButton : public Component, public TouchReceiver {
public:
  std::string onClick;
  bool isEnabled = true;

  void Bind(Binder& binder) override;
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Runs the click: false when the button is disabled or inactive.
  bool Click();

  bool AcceptsTouches() const override { return isEnabled; }
  void OnClick(const Touch& touch) override;

  // Runs an operation "CLASS.METHOD" from `from` upwards; false (and a log line) when
  // no such class or method is there.
  static bool RunOperation(GameObject& from, const std::string& operation);

private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
