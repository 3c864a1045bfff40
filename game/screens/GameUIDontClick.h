#pragma once
// The input-blocking backdrop placed behind the panels that want one (UIManager::allBlack).
#include "game/ui/framework/UIBase.h"

class GameUIDontClick : public UIBase<GameUIDontClick> {
public:
  void Awake() override { SetInstance(this); }
  // Re-places the backdrop behind the topmost panel that wants it.
  void AutoSetDepth();
};
