#pragma once
// A clickable canvas widget. Listeners added in code run in the order added; a template
// binds a click to an operation "CLASS.METHOD" (prop "onClick"), run after the listeners
// on the nearest component of that registered class on this object or a parent. Click()
// does nothing unless the button takes input and its object is active in the hierarchy.
// A listener's exception propagates to the caller of Click (the later listeners don't run).
// A touch that goes down and up on the button clicks it.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
  std::string onClick;

  void Bind(Binder& binder) override;

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Click();
  void OnClick(const Touch& touch) override;

private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
