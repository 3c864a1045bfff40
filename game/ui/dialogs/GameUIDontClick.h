#pragma once
// The modal blocker: a full-screen backdrop that lies directly under the topmost modal
// panel (the panels in UIManager::allBlack) and catches every touch meant for the panels
// below. It registers itself and hides when its object is created; the panel framework
// calls AutoSetDepth whenever a modal panel is shown or hidden.
#include "engine/core/Ref.h"
#include "engine/ui/UIPanel.h"
#include "game/ui/framework/UIBase.h"

class GameUIDontClick : public UIBase<GameUIDontClick> {
public:
  // Its drawing layer; the object's own UIPanel unless the template names another.
  engine::Ref<engine::UIPanel> panel;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  // Hides when no modal panel of depth above 0 is shown; otherwise moves to
  // (0, 0, 400 - 400 max), depth max - 1, render queue 100 max - 100, and shows.
  void AutoSetDepth();
};
