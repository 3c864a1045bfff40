#pragma once
// A touch box of its own for an object: `width` x `height` widget units centred on the
// object's position, in place of the box its widget (or its children's widgets) would give.
// An object with a collider and no receiver takes the touches that land on it and does
// nothing with them (a blocker). The collider is the object's touch area: switched off
// (SetEnabled(false)), the object takes no touches at all and they fall through to what lies
// below. A `cover` box is a blocker behind a dialog: grown, keeping its shape, until it covers
// the screen (as a cover widget is, UIWidget), so no touch slips past it on a window of another
// shape than the layout's. Template props "width", "height", "cover".
#include "engine/core/Component.h"

namespace engine {

class BoxCollider : public Component {
public:
  float width = 0;
  float height = 0;
  bool cover = false;

  void Bind(Binder& binder) override;
};

}  // namespace engine
