#pragma once
// Where parts of the widget tree lie in the units of one of its objects, worked out from the
// transforms alone (position, turn about the view axis, scale) and the widgets' sizes and pivots:
// what a scroll view, its paging and its spring need between two layout passes. Units are an
// object's own: x right, y up, from its origin. A widget with an anchor counts at its position as
// if it had none. Pure reads of the tree; nothing is kept. Main thread only.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class UIGeometry {
public:
  // A box in an object's units; `Empty()` until something is added.
  struct Box {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool empty = true;

    bool Empty() const { return empty; }
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    Vector2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
    void Add(Vector2 point);
    void Add(const Box& other);
  };

  // A pivot or anchor name ("Center", "TopLeft", ... ; empty is "Center") as fractions of a
  // rectangle from its left and from its top; an unknown name reads as the centre.
  static Vector2 PointOf(std::string_view name);

  // The origin of `object` in the units of `ancestor`. When `ancestor` is not above `object`,
  // measured from the top of `object`'s tree.
  static Vector2 PositionIn(const GameObject& ancestor, const GameObject& object);

  // The box around every shown widget of `root` and its shown descendants, in the units of
  // `ancestor` (which holds `root`, or is it). Empty when none shows.
  static Box BoundsIn(const GameObject& ancestor, const GameObject& root);

  // The box around the shown widgets of the children of `object`, in its own units: what a
  // scroll panel holds.
  static Box ContentOf(const GameObject& object);

  // Screen pixels per unit of `object`'s own space (the space its children are placed in), by
  // the UI root above it (or the first UI root) and the scales between; turns are not counted.
  static Vector2 PixelsPerUnit(const GameObject& object);
};

}  // namespace engine
