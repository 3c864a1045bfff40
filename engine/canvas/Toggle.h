#pragma once
// An on/off canvas widget. `graphic` (ref "graphic", an Image) is the check mark: enabled
// while on. normalColor / highlightedColor are the tints of the toggle's look (highlighted
// while it has the focus; a page may tint its graphic with them). Listeners run with the
// new value, only when the value changes, in the order added; a listener's exception
// propagates to the caller (later listeners don't run).
// Template props: "isOn", "normalColor", "highlightedColor", "interactable"; ref "graphic".
#include <functional>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle : public Selectable {
public:
  bool isOn = false;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Ref<Image> graphic;

  void Bind(Binder& binder) override;
  void Awake() override;

  // Sets the value; listeners run only when it changed.
  void SetIsOn(bool value);
  // Sets the value and shows it, with no listener run.
  void SetIsOnWithoutNotify(bool value);
  void AddListener(std::function<void(bool)> listener);
  void RemoveAllListeners();

  // The player's tap: flips the value when the toggle takes input. A touch that goes down and
  // up on the toggle taps it.
  void Click();
  void OnClick(const Touch& touch) override;

  // highlightedColor while focused, else normalColor.
  Color CurrentColor() const { return IsSelected() ? highlightedColor : normalColor; }

private:
  void ShowState();

  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
