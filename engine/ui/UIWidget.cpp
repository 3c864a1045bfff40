/*
 * Reads a widget's layout fields from its template and settles its size side by side, from the
 * field or the content. The setters store each side twice, and Size compares the two to interpret
 * a 0.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"

namespace engine {

void UIWidget::Bind(Binder& binder)
{
  binder.Value("width", width);
  binder.Value("height", height);
  binder.Value("depth", depth);
  binder.Value("color", color);
  binder.Value("pivot", pivot);
  binder.Value("anchor", anchor);
  binder.Value("cover", cover);
}

Vector2 UIWidget::Size() const
{
  // After SetWidth(0) both values are 0 and the width stays 0. After SetWidth(80) and then `width
  // = 0` they differ, so the content decides, as it does for a negative width.
  const bool widthSet = width > 0 || (width == 0 && fixedWidth_ == 0);
  const bool heightSet = height > 0 || (height == 0 && fixedHeight_ == 0);
  if (widthSet && heightSet) {
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  const Vector2 content = ContentSize();
  return {widthSet ? static_cast<float>(width) : content.x, heightSet ? static_cast<float>(height) : content.y};
}

namespace {

// A length as whole units: nothing for what is not a number, capped far beyond any screen.
int Whole(float pixels)
{
  constexpr float kLargest = 1 << 20;
  if (!(pixels > 0)) {
    return 0;
  }
  // Capped before rounding so the result fits an int; 0.4 becomes 0.
  return static_cast<int>(std::lround(std::min(pixels, kLargest)));
}

}  // namespace

void UIWidget::SetWidth(float pixels)
{
  width = Whole(pixels);
  fixedWidth_ = width;
}

void UIWidget::SetHeight(float pixels)
{
  height = Whole(pixels);
  fixedHeight_ = height;
}

}  // namespace engine
