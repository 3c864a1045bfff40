/*
 * Binds the panel's settings; the clip offset goes through a Vector3 to match its three-number
 * template form, and z is dropped.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/Binder.h"

namespace engine {

void UIPanel::Bind(Binder& binder)
{
  binder.Value("depth", depth);
  binder.Value("renderQueue", renderQueue);
  binder.Value("alpha", alpha);
  binder.Value("clipWidth", clipWidth);
  binder.Value("clipHeight", clipHeight);
  Vector3 offset{clipOffset.x, clipOffset.y, 0};
  binder.Value("clipOffset", offset);
  clipOffset = {offset.x, offset.y};
}

}  // namespace engine
