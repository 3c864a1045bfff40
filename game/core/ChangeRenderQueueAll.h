#pragma once
// Sets the drawing order of every material of its object's tree once, when the object is
// created, and removes itself. As with ChangeRenderQueue, a panel carries the render queue.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class ChangeRenderQueueAll : public engine::Component {
public:
  int queue = 3000;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  // `root` and every descendant, depth first and children in order: each panel takes `queue`.
  static void Change(engine::Transform& root, int queue);
};
