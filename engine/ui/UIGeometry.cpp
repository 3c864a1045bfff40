/*
 * Works out where objects lie by combining the 2D maps of their local transforms. Chain builds the
 * map from an object up to an ancestor, while AddTree walks down from there, extending the map for
 * each child and adding widget corners to a Box. Position and bounds queries are built from these
 * two; PixelsPerUnit instead multiplies plain scales up to a UIRoot.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// Maps a point of a child's units to its parent's: p -> m * p + t.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // columns (a, c) and (b, d): x' = a x + b y, y' = c x + d y
  float tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // This after `inner`: first inner, then this.
  Affine Then(const Affine& inner) const
  {
    Affine out;
    out.a = a * inner.a + b * inner.c;
    out.b = a * inner.b + b * inner.d;
    out.c = c * inner.a + d * inner.c;
    out.d = c * inner.b + d * inner.d;
    // The inner offset passes through this map before this offset is added: scale 2 and offset 10
    // after an inner offset of 3 give 2 * 3 + 10 = 16.
    out.tx = a * inner.tx + b * inner.ty + tx;
    out.ty = c * inner.tx + d * inner.ty + ty;
    return out;
  }
};

Affine Local(const GameObject& object)
{
  const Transform& transform = object.transform();
  const float radians = transform.localEulerAngles.z * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  Affine m;
  // Scales first, then turns, then moves. With scale (2, 1) and a turn of 90 degrees, the point
  // (1, 0) goes to (0, 2) before the move.
  m.a = cosine * transform.localScale.x;
  m.b = -sine * transform.localScale.y;
  m.c = sine * transform.localScale.x;
  m.d = cosine * transform.localScale.y;
  m.tx = transform.localPosition.x;
  m.ty = transform.localPosition.y;
  return m;
}

// How `object`'s units map into `ancestor`'s (the whole way up when it is not above).
Affine Chain(const GameObject& ancestor, const GameObject& object)
{
  Affine m;
  for (const GameObject* at = &object; at != nullptr && at != &ancestor; at = at->Parent()) {
    // Each parent's map goes outside what is gathered so far; swapping the two would apply the
    // turns and scales in the wrong order. The map stays the identity when both objects are the
    // same.
    m = Local(*at).Then(m);
  }
  return m;
}

// An object counts with its first enabled widget only; later ones do not widen the box.
const UIWidget* ShownWidget(const GameObject& object)
{
  for (const auto& component : object.Components()) {
    const auto* widget = dynamic_cast<const UIWidget*>(component.get());
    if (widget != nullptr && widget->enabled()) {
      return widget;
    }
  }
  return nullptr;
}

void AddTree(const GameObject& object, const Affine& toAncestor, UIGeometry::Box& box)
{
  // A hidden object ends the walk here, so its children are left out even if they are active
  // themselves.
  if (!object.activeSelf() || object.IsDestroying()) {
    return;
  }
  if (const UIWidget* widget = ShownWidget(object)) {
    const Vector2 size = widget->Size();
    const Vector2 pivot = UIGeometry::PointOf(widget->pivot);
    // The pivot is measured from the left and from the top, but y grows up. A 100 x 40 widget with
    // pivot (0.5, 0) has left -50, top 0 and bottom -40.
    const float left = -pivot.x * size.x;
    const float top = pivot.y * size.y;
    // All four corners are needed, since under a turn any of them can be the outermost.
    for (const Vector2 corner : {Vector2{left, top}, Vector2{left + size.x, top}, Vector2{left, top - size.y},
                                 Vector2{left + size.x, top - size.y}}) {
      box.Add(toAncestor.Apply(corner));
    }
  }
  for (const auto& child : object.Children()) {
    AddTree(*child, toAncestor.Then(Local(*child)), box);
  }
}

}  // namespace

void UIGeometry::Box::Add(Vector2 point)
{
  // The first point sets all four sides; otherwise the default zeros would stretch the box to the
  // origin.
  if (empty) {
    left = right = point.x;
    bottom = top = point.y;
    empty = false;
    return;
  }
  left = std::min(left, point.x);
  right = std::max(right, point.x);
  bottom = std::min(bottom, point.y);
  top = std::max(top, point.y);
}

void UIGeometry::Box::Add(const Box& other)
{
  // An empty box still holds zeros, which would count as a real point at the origin.
  if (other.empty) {
    return;
  }
  Add(Vector2{other.left, other.bottom});
  Add(Vector2{other.right, other.top});
}

Vector2 UIGeometry::EdgePointOf(std::string_view name)
{
  float x = 0.5f;
  float y = 0.5f;
  if (name.starts_with("Top")) {
    y = 0;
    name.remove_prefix(3);
  } else if (name.starts_with("Bottom")) {
    y = 1;
    name.remove_prefix(6);
  }
  if (name == "Left") {
    x = 0;
  } else if (name == "Right") {
    x = 1;
  }
  return {x, y};
}

Vector2 UIGeometry::PositionIn(const GameObject& ancestor, const GameObject& object)
{
  return Chain(ancestor, object).Apply({0, 0});
}

UIGeometry::Box UIGeometry::BoundsIn(const GameObject& ancestor, const GameObject& root)
{
  Box box;
  AddTree(root, Chain(ancestor, root), box);
  return box;
}

UIGeometry::Box UIGeometry::ContentOf(const GameObject& object)
{
  Box box;
  for (const auto& child : object.Children()) {
    // Starts from the child's own map, so neither the transform nor the widget of `object` itself
    // counts.
    AddTree(*child, Local(*child), box);
  }
  return box;
}

Vector2 UIGeometry::PixelsPerUnit(const GameObject& object)
{
  // As the layout scales: from the UI root down, what lies above a root does not count.
  Vector2 scale{1, 1};
  const UIRoot* root = nullptr;
  for (const GameObject* at = &object; at != nullptr && root == nullptr; at = at->Parent()) {
    // Multiplied before the root check, so the root's own scale counts too. A scale of 0.5 under
    // an unscaled root of 2 pixels per unit gives 1.
    scale.x *= at->transform().localScale.x;
    scale.y *= at->transform().localScale.y;
    root = at->GetComponent<UIRoot>();
  }
  if (root == nullptr) {
    root = UIRoot::First();
  }
  const float units = root != nullptr ? root->PixelsPerUnit(Screen::Size()) : 1.0f;
  return {scale.x * units, scale.y * units};
}

}  // namespace engine
