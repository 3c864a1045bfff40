#pragma once
// A rectangle of a texture to draw, with a pivot (0..1 in each axis). The sprite shares
// the texture; both live as long as some holder keeps them.
#include <memory>

#include "engine/canvas/Texture2D.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Sprite {
public:
  // Throws EngineError without a texture or when the rectangle leaves the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }

private:
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);

  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace engine
