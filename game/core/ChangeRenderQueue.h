#pragma once
// Sets the drawing order of its object's material once, when the object is created, and
// removes itself. In this toolkit the panel carries a material's render queue, so it is the
// object's panel that takes `queue`; an object without one is left as it is.
#include "engine/core/Component.h"

class ChangeRenderQueue : public engine::Component {
public:
  int queue = 3000;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
};
