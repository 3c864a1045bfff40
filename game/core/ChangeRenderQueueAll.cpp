/*
 * Walks its object's tree from Awake, giving the bound queue number to the panels it meets, then
 * destroys only this component.
 */
#include "game/core/ChangeRenderQueueAll.h"

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIPanel.h"

void ChangeRenderQueueAll::Bind(engine::Binder& binder) { binder.Value("queue", queue); }

void ChangeRenderQueueAll::Awake()
{
  Change(transform(), queue);
  engine::Destroy(this);
}

void ChangeRenderQueueAll::Change(engine::Transform& root, int queue)
{
  if (auto* panel = root.gameObject().GetComponent<engine::UIPanel>()) {
    panel->renderQueue = queue;
  }
  // A node without a panel does not end the descent; its children are still visited.
  for (int i = 0; i < root.ChildCount(); ++i) {
    Change(*root.GetChild(i), queue);
  }
}
