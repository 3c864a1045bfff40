#include "engine/ui/UIWidget.h"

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
}

Vector2 UIWidget::Size() const
{
  if (width > 0 && height > 0) {
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  const Vector2 content = ContentSize();
  return {width > 0 ? static_cast<float>(width) : content.x, height > 0 ? static_cast<float>(height) : content.y};
}

}  // namespace engine
