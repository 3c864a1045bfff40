/*
 * Keeps the touch backdrop just beneath the topmost active modal panel, recomputing its place from
 * UIManager::allBlack on each AutoSetDepth call.
 */
#include "game/ui/dialogs/GameUIDontClick.h"

#include <algorithm>

#include "engine/core/Binder.h"

void GameUIDontClick::Bind(engine::Binder& binder)
{
  binder.Reference("panel", panel);
}

void GameUIDontClick::Awake()
{
  if (!panel) {
    panel = gameObject().GetComponent<engine::UIPanel>();
  }
  SetInstance(this);
  gameObject().SetActive(false);
}

void GameUIDontClick::AutoSetDepth()
{
  int max = 0;
  for (const auto& entry : UIManager::allBlack) {
    const engine::GameObject* modal = entry.Get();
    if (modal == nullptr || !modal->activeSelf()) {
      continue;
    }
    if (const auto* layer = modal->GetComponent<engine::UIPanel>()) {
      max = std::max(max, layer->depth);
    }
  }
  if (max == 0) {
    gameObject().SetActive(false);
    return;
  }
  // With max 3 the backdrop gets z -800, depth 2 and render queue 200, one step of 400, 1 and 100
  // below a panel of depth 3.
  transform().localPosition = {0, 0, static_cast<float>(400 - 400 * max)};
  if (engine::UIPanel* own = panel.Get()) {
    own->depth = max - 1;
    own->renderQueue = 100 * max - 100;
  }
  gameObject().SetActive(true);
}
