#pragma once
// What a widget hears of the touches that land on it. The touch model calls these on every
// enabled receiver component of the object the hit test found, in the order the touches
// happened: press where a touch goes down, drag while it moves, drag-over on each other
// object it enters while down, release on the object where it went down (wherever it went
// up), and click there too when it went up over that same object. A receiver that wants no
// touches at all (HearsTouches false) is not one: its object is no touch target for its sake.
// Main thread only.
#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

struct Touch {
  int id = 0;             // 0 or 1; the mouse is touch 0
  Vector2 position;       // screen pixels, x right, y down from the top-left corner
  Vector2 delta;          // movement since the touch's previous event
  GameObject* pressed = nullptr;  // where the touch went down (may be none)
};

class TouchReceiver {
public:
  virtual ~TouchReceiver() = default;

  // The receiver of `component` when it is one that hears touches, else nullptr.
  static TouchReceiver* Listening(Component& component);
  static const TouchReceiver* Listening(const Component& component);

  // False: the component only looks like a receiver and wants no touches at all (a sound
  // played when its object shows); the layout, the hit test and the touches pass it by.
  virtual bool HearsTouches() const { return true; }
  // False lets touches pass through to what lies below (a disabled button).
  virtual bool AcceptsTouches() const { return true; }

  virtual void OnPress(const Touch& /*touch*/) {}
  virtual void OnRelease(const Touch& /*touch*/) {}
  virtual void OnClick(const Touch& /*touch*/) {}
  virtual void OnDrag(const Touch& /*touch*/) {}
  virtual void OnDragOver(const Touch& /*touch*/) {}
};

}  // namespace engine
