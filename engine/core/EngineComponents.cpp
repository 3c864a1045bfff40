#include "engine/core/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace engine {

void RegisterEngineComponents()
{
  auto& registry = ComponentRegistry::Instance();
  registry.Register<UIRoot>("UIRoot");
  registry.Register<UICamera>("UICamera");
  registry.Register<UIPanel>("UIPanel");
  registry.Register<UILabel>("UILabel");
  registry.Register<UISprite>("UISprite");
  registry.Register<UIButton>("UIButton");
  registry.Register<UIInput>("UIInput");
  registry.Register<UIGrid>("UIGrid");
  registry.Register<TweenScale>("TweenScale");
}

}  // namespace engine
