#pragma once
// Moves its object's local position towards `target`, quickly at first and slower as it nears:
// each frame it covers the share 1 - e^(-strength x seconds) of the way left, so the movement
// does not hang on the frame rate, and it lands exactly on the target once less than a
// hundredth of a unit is left. On a panel it moves the clip offset the other way, so the
// window stays put on the screen and the content slides under it (see UIPanel). It disables
// itself when it arrives, then runs `onFinished`; it dies with its object. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class SpringPanel : public Component {
public:
  Vector3 target;
  float strength = 10;
  std::function<void()> onFinished;

  void Bind(Binder& binder) override;
  void Update() override;

  // Starts (or turns) the spring of `object` towards `target`; the object's spring is reused,
  // its `onFinished` cleared. A strength that is not above 0 moves nothing (a warning).
  static SpringPanel* Begin(GameObject& object, Vector3 target, float strength);
  // Stops the spring of `object`, if it has one running, where it is.
  static void Stop(GameObject& object);

  // Moves `object` by `offset` (its parent's units) and its panel's clip offset back by the same
  // amount in its own units: the one move of a scroll panel.
  static void MovePanel(GameObject& object, Vector3 offset);
};

}  // namespace engine
