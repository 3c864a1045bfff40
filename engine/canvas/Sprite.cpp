/*
 * Checks a texture and a rectangle before building a sprite from them. The private constructor
 * tests nothing itself, so the checks must stay in Create.
 */
#include "engine/canvas/Sprite.h"

#include <string>

#include "engine/core/EngineError.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
{
  if (!texture) {
    throw EngineError("a sprite needs a texture");
  }
  // Edges may touch: on a 64x64 texture, x 32 with width 32 passes and width 33 throws. Every
  // comparison must hold, so a NaN fails too.
  const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                      rect.x + rect.width <= static_cast<float>(texture->Width()) &&
                      rect.y + rect.height <= static_cast<float>(texture->Height());
  if (!inside) {
    throw EngineError("sprite rectangle leaves its " + std::to_string(texture->Width()) + "x" +
                      std::to_string(texture->Height()) + " texture");
  }
  // std::make_shared could not reach the private constructor.
  return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot));
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot)
{
}

}  // namespace engine
