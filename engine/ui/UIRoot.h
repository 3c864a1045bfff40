#pragma once
// Marks the root of the widget tree; every panel lives below one.
#include "engine/core/Component.h"

namespace engine {

class UIRoot : public Component {
public:
  int manualHeight = 720;
  void Bind(Binder& binder) override;
  // The first UI root of the world, or nullptr.
  static UIRoot* First();
};

}  // namespace engine
