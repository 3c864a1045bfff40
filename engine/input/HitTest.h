#pragma once
// Which object a point of the screen touches, by the layout of the last pass: the frontmost
// entry that takes touches and holds the point in its touch box (turned with the object, see
// ScreenLayout) and its clip. Hidden objects
// are not in the layout, disabled components are left out of it, and a disabled button lets
// the point through. In the widget kit the object hit is the one that gets the touch; in a
// canvas the touch goes from the graphic hit up to the nearest object with a touch receiver.
// Answers objects that are alive now (a layout older than a destruction finds the survivors).
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class ScreenLayout;

struct HitResult {
  GameObject* topmost = nullptr;  // what the point landed on, or none
  GameObject* target = nullptr;   // what hears the touch: topmost or a parent; none when nothing does
};

class HitTest {
public:
  static HitResult At(const ScreenLayout& layout, Vector2 point);
  // Whether `object` has an active, enabled receiver that hears touches.
  static bool HasReceiver(const GameObject& object);
};

}  // namespace engine
