#pragma once
// A rectangle on the screen in pixels: x grows right and y grows down from the top-left
// corner of the screen. A rectangle with no width or no height is empty and holds no point.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool Empty() const { return !(width > 0 && height > 0); }
  // Edges count as inside on the left and top, outside on the right and bottom, so that two
  // rectangles side by side never both hold a point.
  bool Contains(Vector2 point) const
  {
    return !Empty() && point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }
  Vector2 Centre() const { return {x + width / 2, y + height / 2}; }

  ScreenRect Intersect(const ScreenRect& other) const
  {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    return right > left && bottom > top ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  ScreenRect Union(const ScreenRect& other) const
  {
    if (other.Empty()) {
      return *this;
    }
    if (Empty()) {
      return other;
    }
    const float left = std::min(x, other.x);
    const float top = std::min(y, other.y);
    const float right = std::max(x + width, other.x + other.width);
    const float bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
  }

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
