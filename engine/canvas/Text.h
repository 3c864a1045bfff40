#pragma once
// A line or block of text on a canvas. Without a RectSize it is as large as its text (see
// TextMeasure). With `raycastTarget` it holds the touches that land on it, as an Image does.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Text : public Component {
public:
  std::string text;
  Color color;
  int fontSize = 24;
  bool raycastTarget = true;

  void Bind(Binder& binder) override;
};

}  // namespace engine
