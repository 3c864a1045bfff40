#pragma once
// A touch box of its own for an object: `width` x `height` widget units centred on the
// object's position, in place of the box its widget (or its children's widgets) would give.
// An object with a collider and no receiver takes the touches that land on it and does
// nothing with them (a blocker). The collider is the object's touch area: switched off
// (SetEnabled(false)), the object takes no touches at all and they fall through to what lies
// below. Template props "width", "height".
#include "engine/core/Component.h"

namespace engine {

class BoxCollider : public Component {
public:
  float width = 0;
  float height = 0;

  void Bind(Binder& binder) override;
};

}  // namespace engine
