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
}

}  // namespace engine
