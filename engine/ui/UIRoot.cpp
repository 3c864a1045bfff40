/*
 * Turns the root's design height and width into a scale for a given screen, and finds a root in
 * the loaded scenes.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace engine {

void UIRoot::Bind(Binder& binder)
{
  binder.Value("manualHeight", manualHeight);
  binder.Value("manualWidth", manualWidth);
}

float UIRoot::PixelsPerUnit(Vector2 screen) const
{
  if (manualHeight <= 0) {
    return 1;
  }
  // The smaller ratio wins: 720 high and 1280 wide on a 960 by 720 screen gives min(1, 0.75) =
  // 0.75.
  const float byHeight = screen.y / static_cast<float>(manualHeight);
  return manualWidth > 0 ? std::min(byHeight, screen.x / static_cast<float>(manualWidth)) : byHeight;
}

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
