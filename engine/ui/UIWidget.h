#pragma once
// Base of every drawn widget: size, depth inside its panel and colour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIWidget : public Component {
public:
  int width = 100;
  int height = 100;
  int depth = 0;
  Color color;
  void Bind(Binder& binder) override;
};

}  // namespace engine
