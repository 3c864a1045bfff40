#pragma once
// A picture on a canvas: a sprite tinted by a colour (no sprite: a plain rectangle of the
// colour). The sprite is shared; several images may show the same one. A template names its
// picture by a sprite of an atlas instead ("atlas", "spriteName": a resource path and a name,
// drawn sliced when the sprite has a border); a set `sprite` wins over the name. With
// `raycastTarget` the image holds the touches that land on it (they go to the nearest widget
// above it that takes touches, or nowhere); without, they pass through. Template props
// "color", "raycastTarget", "atlas", "spriteName".
#include <memory>
#include <string>

#include "engine/canvas/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image : public Component {
public:
  std::shared_ptr<Sprite> sprite;
  std::string atlas;
  std::string spriteName;
  Color color;
  bool raycastTarget = true;

  void Bind(Binder& binder) override;
};

}  // namespace engine
