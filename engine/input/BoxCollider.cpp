/*
 * Binds the touch box's size and cover flag to their template properties.
 */
#include "engine/input/BoxCollider.h"

#include "engine/core/Binder.h"

namespace engine {

void BoxCollider::Bind(Binder& binder)
{
  binder.Value("width", width);
  binder.Value("height", height);
  binder.Value("cover", cover);
}

}  // namespace engine
