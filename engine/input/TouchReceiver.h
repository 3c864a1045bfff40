#pragma once
// What a widget hears of the touches that land on it. The touch model calls these on every
// enabled receiver component of the object the hit test found, in the order the touches
// happened: press where a touch goes down, drag while it moves, drag-over on each other
// object it enters while down, release on the object where it went down (wherever it went
// up), and click there too when it went up over that same object. Main thread only.
#include "engine/core/Math.h"

namespace engine {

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

  // False lets touches pass through to what lies below (a disabled button).
  virtual bool AcceptsTouches() const { return true; }

  virtual void OnPress(const Touch& /*touch*/) {}
  virtual void OnRelease(const Touch& /*touch*/) {}
  virtual void OnClick(const Touch& /*touch*/) {}
  virtual void OnDrag(const Touch& /*touch*/) {}
  virtual void OnDragOver(const Touch& /*touch*/) {}
};

}  // namespace engine
