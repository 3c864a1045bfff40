#pragma once
// The rectangle of a canvas widget, in canvas units. A vertical LayoutGroup stacks its
// children by their heights; lists set a row holder's height to make room for rows.
#include "engine/core/Component.h"

namespace engine {

class RectSize : public Component {
public:
  float width = 100;
  float height = 30;

  void Bind(Binder& binder) override;
};

}  // namespace engine
