#include "engine/ui/UIRoot.h"

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace engine {

void UIRoot::Bind(Binder& binder) { binder.Value("manualHeight", manualHeight); }

UIRoot* UIRoot::First()
{
  for (const auto& root : Engine::Require().Scenes().Roots()) {
    if (auto* found = root->GetComponentInChildren<UIRoot>(true)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace engine
