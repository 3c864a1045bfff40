#pragma once
// The rectangle of a canvas widget, in canvas units. A vertical LayoutGroup stacks its
// children by their heights; lists set a row holder's height to make room for rows. The pivot
// and the optional anchor take the names of the widget kit's (UIWidget): the object's position
// is the pivot's point of the rectangle, measured from the parent's origin or, with an anchor,
// from that point of the parent's rectangle (the canvas's, when the parent has none). An object
// of a canvas without a RectSize is as large as its Text, or else 100 x 100 units. With `cover`
// the rectangle is a backdrop, grown as a cover widget of the widget kit is (UIWidget).
// Template props "width", "height", "pivot", "anchor", "cover".
#include <string>

#include "engine/core/Component.h"

namespace engine {

class RectSize : public Component {
public:
  float width = 100;
  float height = 30;
  std::string pivot = "Center";
  std::string anchor;
  bool cover = false;

  void Bind(Binder& binder) override;
};

}  // namespace engine
