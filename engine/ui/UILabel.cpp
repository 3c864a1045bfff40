/*
 * Adds the text settings to the widget's own and measures the text, with 0 as the wrap width when
 * none is set.
 */
#include "engine/ui/UILabel.h"

#include "engine/core/Binder.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

void UILabel::Bind(Binder& binder)
{
  UIWidget::Bind(binder);
  binder.Value("text", text);
  binder.Value("fontSize", fontSize);
  binder.Value("font", font);
  binder.Value("outline", outline);
}

Vector2 UILabel::ContentSize() const
{
  return TextMeasure::Measure(text, fontSize, width > 0 ? static_cast<float>(width) : 0);
}

}  // namespace engine
