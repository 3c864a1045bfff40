#pragma once
// A line or block of text on a canvas.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Text : public Component {
public:
  std::string text;
  Color color;
  int fontSize = 24;

  void Bind(Binder& binder) override;
};

}  // namespace engine
