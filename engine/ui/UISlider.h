#pragma once
// A slider: a value from 0 to 1 set by a touch along its track, or from code. Goes on the
// object whose widget is the track (a background sprite); the value runs from its left
// edge to its right ("horizontal", the default) or from its bottom edge to its top
// ("vertical"). A press on the track, or on the thumb, sets the value at the touch, and a
// drag that began there follows the touch wherever it goes, kept within 0..1.
//
// What it moves: `thumb` (a child) is placed at the value along the track, and the
// `foreground` widget (a child whose pivot is at the track's start edge) is sized to the
// filled part of the track, and switched off while that is nothing.
//
// A change of the value, by touch or by SetValue, tells the listeners (value as argument),
// then runs the `onChange` operation ("CLASS.METHOD", given the value as decimal text when
// the class has a text method of that name). Setting the value it already has tells
// nobody. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class GameObject;
class UIWidget;

class UISlider : public Component, public TouchReceiver {
public:
  std::string direction = "horizontal";
  Ref<GameObject> thumb;
  Ref<UIWidget> foreground;
  std::string onChange;

  void Bind(Binder& binder) override;
  void Start() override;

  float Value() const { return value_; }
  // Kept within 0..1 (a value that is not a number is refused with a log line). With
  // `notify` false nobody is told: a screen that fills its controls from stored settings.
  void SetValue(float value, bool notify = true);
  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  // The value a touch at this screen point gives, by the track's place in the current
  // layout; none when the track is not laid out (hidden, or without a size).
  std::optional<float> ValueAt(Vector2 point) const;

  void OnPress(const Touch& touch) override;
  void OnDrag(const Touch& touch) override;

private:
  bool Vertical() const { return direction == "vertical"; }
  void FollowTouch(const Touch& touch);
  void ListenToThumb();
  void UpdateVisuals();

  float value_ = 1;
  std::vector<std::function<void(float)>> listeners_;
  Ref<GameObject> listenedThumb_;
};

}  // namespace engine
