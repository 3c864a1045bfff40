/*
 * Hands the bound queue number to the panel in Awake, then destroys this component alone, whether
 * or not a panel was found.
 */
#include "game/core/ChangeRenderQueue.h"

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"

void ChangeRenderQueue::Bind(engine::Binder& binder) { binder.Value("queue", queue); }

void ChangeRenderQueue::Awake()
{
  if (auto* panel = gameObject().GetComponent<engine::UIPanel>()) {
    panel->renderQueue = queue;
  }
  engine::Destroy(this);
}
