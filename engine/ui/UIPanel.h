#pragma once
// A drawing group of widgets: panels with a higher depth draw over lower ones; the
// render queue orders their materials.
#include "engine/core/Component.h"

namespace engine {

class UIPanel : public Component {
public:
  int depth = 0;
  int renderQueue = 3000;
  float alpha = 1;
  void Bind(Binder& binder) override;
};

}  // namespace engine
