#include "engine/ui/UILabel.h"

#include "engine/core/Binder.h"

namespace engine {

void UILabel::Bind(Binder& binder)
{
  UIWidget::Bind(binder);
  binder.Value("text", text);
  binder.Value("fontSize", fontSize);
  binder.Value("font", font);
  binder.Value("outline", outline);
}

}  // namespace engine
