#pragma once
// Base of every drawn widget: size, depth inside its panel, colour, the pivot ("Center",
// "TopLeft", "Top", "TopRight", "Left", "Right", "BottomLeft", "Bottom", "BottomRight") its
// position refers to, and an optional anchor (same names): when set, the position is measured
// from that point of the parent's rectangle (the parent's widget, or the screen when the parent
// has none) instead of from the parent's origin. A width or height of 0 is taken from the
// content (a label's text, a sprite's image); Size() answers what the layout uses. SetWidth and
// SetHeight fix a side even at 0 (a route segment of no length yet), until the field is set to
// another value. A `cover` widget is a backdrop: the layout grows it, keeping its shape, about
// its middle until it covers all it may draw in (the screen, or its panel's clip), so a window of
// another shape than the layout's shows no bands beside it; its children keep their places.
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
  bool cover = false;

  void Bind(Binder& binder) override;

  // The set width and height, each taken from the content where it is 0 and was not fixed.
  Vector2 Size() const;
  // Fixes a side to `pixels` (rounded to whole units, at least 0), 0 included.
  void SetWidth(float pixels);
  void SetHeight(float pixels);

protected:
  // The natural size of what the widget shows; nothing by default.
  virtual Vector2 ContentSize() const { return {}; }

private:
  // The value SetWidth / SetHeight gave, so a 0 they set is told from a 0 meaning "from the
  // content"; -1 when not fixed.
  int fixedWidth_ = -1;
  int fixedHeight_ = -1;
};

}  // namespace engine
