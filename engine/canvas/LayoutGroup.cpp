/*
 * Places children under one another with a running offset, and measures the same stack without
 * moving it. Layout and ContentHeight count children by the same rule, so a change to one must be
 * matched in the other.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/canvas/RectSize.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

float HeightOf(const GameObject& child)
{
  const RectSize* size = child.GetComponent<RectSize>();
  return size == nullptr ? 0.0f : size->height;
}

}  // namespace

void LayoutGroup::Bind(Binder& binder)
{
  binder.Value("spacing", spacing);
  binder.Value("paddingTop", paddingTop);
}

void LayoutGroup::Layout()
{
  float y = paddingTop;
  bool first = true;
  for (const auto& child : gameObject().Children()) {
    if (!child->activeSelf()) {
      continue;
    }
    if (!first) {
      y += spacing;
    }
    first = false;
    // The offset grows downward, hence the minus. With padding 10, spacing 5 and heights 30 and
    // 20, the children land at -10 and -45.
    child->transform().localPosition.y = -y;
    y += HeightOf(*child);
  }
}

float LayoutGroup::ContentHeight() const
{
  float height = paddingTop;
  bool first = true;
  for (const auto& child : gameObject().Children()) {
    if (!child->activeSelf()) {
      continue;
    }
    // The same example gives 10 + 30 + 25 = 65; without active children only the padding remains.
    height += HeightOf(*child) + (first ? 0.0f : spacing);
    first = false;
  }
  return height;
}

}  // namespace engine
