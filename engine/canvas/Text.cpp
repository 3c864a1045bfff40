/*
 * Hands the text's properties to the binder; unbound names keep their present values.
 */
#include "engine/canvas/Text.h"

#include "engine/core/Binder.h"

namespace engine {

void Text::Bind(Binder& binder)
{
  binder.Value("text", text);
  binder.Value("color", color);
  binder.Value("fontSize", fontSize);
  binder.Value("raycastTarget", raycastTarget);
}

}  // namespace engine
