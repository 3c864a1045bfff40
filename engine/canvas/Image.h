#pragma once
// A picture on a canvas: a sprite tinted by a colour (no sprite: a plain rectangle of the
// colour). The sprite is shared; several images may show the same one.
#include <memory>

#include "engine/canvas/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image : public Component {
public:
  std::shared_ptr<Sprite> sprite;
  Color color;

  void Bind(Binder& binder) override;
};

}  // namespace engine
