#pragma once
// An on/off widget control that a tap flips; toggles that share a `group` under one panel are
// radio buttons. It keeps the listeners added in code for its lifetime. Main thread only. A
// listener that throws propagates to whoever set the value (the touch model logs it for a tap).
//
// Group: toggles with the same `group` number (not 0) under the same panel (the nearest UIPanel
// above them, or the same tree without one) switch each other off; a tap on the one that is on
// does nothing unless `optionCanBeNone`. `activeSprite` (ref, a child object) shows while on.
//
// Notifications: each change of the value runs the listeners with (value, toggle) and then the
// template's `onChange` operation "CLASS.METHOD" (as a button's, see UIButton), which reads the
// toggle from UIToggle::Current(). When a group switches, the one going off is told first. When
// the toggle starts (its first frame shown) it announces its value once, on or off, so a screen
// sets itself up from its toggles; before that, a value set in code is only taken (the group
// kept) and announced at the start.
//
// Touch area: SetTouchEnabled(false) makes the toggle take no touches (they fall through) and
// switches its BoxCollider, if it has one, with it; the value can still be set in code.
//
// Template props "value", "group", "optionCanBeNone", "onChange", "touchEnabled"; ref
// "activeSprite".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class GameObject;

class UIToggle : public Component, public TouchReceiver {
public:
  using Listener = std::function<void(bool value, UIToggle& toggle)>;

  bool value = false;
  int group = 0;
  bool optionCanBeNone = false;
  std::string onChange;
  Ref<GameObject> activeSprite;

  void Bind(Binder& binder) override;
  void Start() override;

  // Sets the value; listeners run when it changed (see above). False when it did not change.
  bool Set(bool on);
  // Sets the value and shows it, running nothing (the group is still kept).
  void SetWithoutNotify(bool on);
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  // The player's tap: flips the value, as the group allows.
  void Click();

  void SetTouchEnabled(bool enabled);
  bool TouchEnabled() const { return touchEnabled_; }

  // The toggle whose change is being announced now, or nullptr.
  static UIToggle* Current() { return current_.Get(); }

  bool AcceptsTouches() const override { return touchEnabled_; }
  void OnClick(const Touch& touch) override;

private:
  void Apply(bool on, bool notify);
  void Announce();
  void ShowState();
  // The other toggles of this one's group, shown or not.
  std::vector<UIToggle*> Others() const;

  std::vector<Listener> listeners_;
  bool announced_ = false;  // started: changes are announced from now on
  bool touchEnabled_ = true;
  static inline Ref<UIToggle> current_;
};

}  // namespace engine
