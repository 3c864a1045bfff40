/*
 * Holds an on/off state, shows it through a mark and announces its changes. Clicks and Set go
 * through Apply, which first switches off the other toggles of the same non-zero group, then
 * stores and shows the state, then notifies. Until Start has run, changes stay silent; Start
 * settles the group and announces the state it finds.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"

namespace engine {

namespace {

void CollectToggles(GameObject& object, int group, const UIToggle* except, std::vector<UIToggle*>& out)
{
  // An object being destroyed is skipped with its whole subtree.
  if (object.IsDestroying()) {
    return;
  }
  for (const auto& component : object.Components()) {
    auto* toggle = dynamic_cast<UIToggle*>(component.get());
    if (toggle != nullptr && toggle != except && toggle->group == group) {
      out.push_back(toggle);
    }
  }
  for (const auto& child : object.Children()) {
    CollectToggles(*child, group, except, out);
  }
}

// Restores the toggle being announced when an announcement ends, even by a throw.
class CurrentScope {
public:
  // Remembers the outer toggle before overwriting it, so an announcement made inside another one
  // hands back the right toggle when it ends.
  CurrentScope(Ref<UIToggle>& current, UIToggle* now) : current_(current), previous_(current) { current_ = now; }
  ~CurrentScope() { current_ = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

private:
  Ref<UIToggle>& current_;
  Ref<UIToggle> previous_;
};

}  // namespace

void UIToggle::Bind(Binder& binder)
{
  binder.Value("value", value);
  binder.Value("group", group);
  binder.Value("optionCanBeNone", optionCanBeNone);
  binder.Value("onChange", onChange);
  binder.Value("touchEnabled", touchEnabled_);
  binder.Reference("activeSprite", activeSprite);
}

void UIToggle::Start()
{
  // Set first, so that from here on Set() notifies.
  announced_ = true;
  if (value && group != 0) {
    for (UIToggle* other : Others()) {
      if (other->value) {
        // The others hear of it if they have started themselves; one that has not will announce
        // its state in its own Start.
        other->Apply(false, other->announced_);
      }
    }
  }
  ShowState();
  Announce();
}

bool UIToggle::Set(bool on)
{
  if (on == value) {
    return false;
  }
  Apply(on, announced_);
  return true;
}

void UIToggle::SetWithoutNotify(bool on) { Apply(on, false); }

void UIToggle::Apply(bool on, bool notify)
{
  if (on && group != 0) {
    // The others go off before this one comes on, so their listeners run first. The recursion ends
    // there, because switching off does not visit the group.
    for (UIToggle* other : Others()) {
      if (other->value) {
        other->Apply(false, notify && other->announced_);
      }
    }
  }
  value = on;
  ShowState();
  if (notify) {
    Announce();
  }
}

void UIToggle::Announce()
{
  CurrentScope scope(current_, this);
  // Copies: a listener may add listeners, or destroy this toggle.
  const auto listeners = listeners_;
  const std::string operation = onChange;
  // Each listener gets the state as it was when the announcement began, even if an earlier one
  // changes it.
  const bool now = value;
  GameObject& self = gameObject();
  for (const auto& listener : listeners) {
    listener(now, *this);
  }
  if (!operation.empty()) {
    UIButton::RunOperation(self, operation);
  }
}

void UIToggle::ShowState()
{
  GameObject* mark = activeSprite.Get();
  // A toggle that is its own mark would deactivate itself when switched off, and Click() ignores
  // an inactive toggle.
  if (mark != nullptr && mark != &gameObject()) {
    mark->SetActive(value);
  }
}

// A group reaches as far as the nearest panel, on this object or above it, or the topmost ancestor
// if there is none. The same group number under separate panels therefore makes separate groups.
std::vector<UIToggle*> UIToggle::Others() const
{
  GameObject* scope = &gameObject();
  for (GameObject* at = &gameObject(); at != nullptr; at = at->Parent()) {
    scope = at;
    if (at->GetComponent<UIPanel>() != nullptr) {
      break;
    }
  }
  std::vector<UIToggle*> others;
  CollectToggles(*scope, group, this, others);
  return others;
}

void UIToggle::Click()
{
  if (!isActiveAndEnabled()) {
    return;
  }
  // This guards clicks alone: Set(false) from code can still leave a group with none on.
  if (value && group != 0 && !optionCanBeNone) {
    return;  // one of a group stays on
  }
  Set(!value);
}

void UIToggle::OnClick(const Touch& /*touch*/) { Click(); }

void UIToggle::SetTouchEnabled(bool enabled)
{
  touchEnabled_ = enabled;
  // Only the collider is switched; Click() called from code still works.
  if (BoxCollider* collider = gameObject().GetComponent<BoxCollider>()) {
    collider->SetEnabled(enabled);
  }
}

}  // namespace engine
