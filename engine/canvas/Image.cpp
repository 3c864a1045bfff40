/*
 * Binds an image's template props; the sprite pointer is not one of the bound values.
 */
#include "engine/canvas/Image.h"

#include "engine/core/Binder.h"

namespace engine {

void Image::Bind(Binder& binder)
{
  binder.Value("color", color);
  binder.Value("raycastTarget", raycastTarget);
  binder.Value("atlas", atlas);
  binder.Value("spriteName", spriteName);
}

}  // namespace engine
