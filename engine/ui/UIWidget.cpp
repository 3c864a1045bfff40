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
}

}  // namespace engine
