/*
 * Lists the rectangle's fields for the binder; a name left unbound keeps its default.
 */
#include "engine/canvas/RectSize.h"

#include "engine/core/Binder.h"

namespace engine {

void RectSize::Bind(Binder& binder)
{
  binder.Value("width", width);
  binder.Value("height", height);
  binder.Value("pivot", pivot);
  binder.Value("anchor", anchor);
  binder.Value("cover", cover);
}

}  // namespace engine
