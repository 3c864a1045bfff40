#pragma once
// Base of every drawn widget: size, depth inside its panel, colour, the pivot ("Center",
// "TopLeft", "Top", "TopRight", "Left", "Right", "BottomLeft", "Bottom", "BottomRight") its
// position refers to, and an optional anchor (same names): when set, the position is measured
// from that point of the parent's rectangle (the parent's widget, or the screen when the parent
// has none) instead of from the parent's origin. A width or height of 0 is taken from the
// content (a label's text, a sprite's image); Size() answers what the layout uses.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIWidget : public Component {
public:
  int width = 0;
  int height = 0;
  int depth = 0;
  Color color;
  std::string pivot = "Center";
  std::string anchor;

  void Bind(Binder& binder) override;

  // The set width and height, each taken from the content where it is 0.
  Vector2 Size() const;

protected:
  // The natural size of what the widget shows; nothing by default.
  virtual Vector2 ContentSize() const { return {}; }
};

}  // namespace engine
