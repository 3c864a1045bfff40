#include "engine/ui/UISprite.h"

#include "engine/core/Binder.h"

namespace engine {

void UISprite::Bind(Binder& binder)
{
  UIWidget::Bind(binder);
  binder.Value("atlas", atlas);
  binder.Value("spriteName", spriteName);
}

}  // namespace engine
