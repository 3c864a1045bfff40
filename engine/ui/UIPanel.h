#pragma once
// A drawing group of widgets: panels with a higher depth draw over lower ones (and take
// touches first); the render queue orders their materials. With a clip size the panel shows,
// and takes touches in, only the `clipWidth` x `clipHeight` rectangle centred on its origin
// (0: no clipping); a panel inside a clipping panel is clipped by both. `clipOffset` moves that
// rectangle within the panel: a scroll view moves the panel and the offset the other way, so the
// window stays put on the screen while the content slides under it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIPanel : public Component {
public:
  int depth = 0;
  int renderQueue = 3000;
  float alpha = 1;
  float clipWidth = 0;
  float clipHeight = 0;
  Vector2 clipOffset;  // template "clipOffset": [x, y, 0]
  void Bind(Binder& binder) override;
};

}  // namespace engine
