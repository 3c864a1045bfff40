#pragma once
// An on/off widget control. A tap flips it; toggles that share a `group` number (not 0) under
// the same panel (the nearest UIPanel above them, or the same tree without one) are radio
// buttons: switching one on switches the others off, and a tap on the one that is on does
// nothing unless `optionCanBeNone`. `activeSprite` (ref, a child object) shows while it is on.
//
// Notifications: each change of the value runs the listeners added in code with (value, toggle)
// and then the template's `onChange` operation "CLASS.METHOD" (as a button's, see UIButton),
// which reads the toggle from UIToggle::Current(). When a group switches, the one going off is
// told first. When the toggle starts (its first frame shown) it announces its value once, on or
// off, so a screen sets itself up from its toggles; before that, a value set in code is only
// taken (the group too) and announced at the start. A listener that throws propagates to whoever
// set the value (the touch model logs it for a tap).
//
// The touch area can be switched off (SetTouchEnabled): the toggle then takes no touches, they
// fall through, and its BoxCollider, if it has one, is switched with it. The value can still be
// set in code. Template props "value", "group", "optionCanBeNone", "onChange", "touchEnabled";
// ref "activeSprite". Main thread only.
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
