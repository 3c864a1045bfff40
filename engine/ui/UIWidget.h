#pragma once
// Base of every drawn widget: size, depth inside its panel, colour, and the pivot
// ("Center", "TopLeft", "Top", "TopRight", "Left", "Right", "BottomLeft", "Bottom",
// "BottomRight") its position refers to.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIWidget : public Component {
public:
  int width = 100;
  int height = 100;
  int depth = 0;
  Color color;
  std::string pivot = "Center";
  void Bind(Binder& binder) override;
};

}  // namespace engine
