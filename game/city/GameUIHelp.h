#pragma once
// The help panel: pages of the layout over the park, shown once on a device's first entry
// into the main city and from the park's help button. It holds nothing. Hides when its
// object is created. Main thread only.
#include "game/ui/framework/UIBase.h"

class GameUIHelp : public UIBase<GameUIHelp> {
public:
  void Awake() override;
  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}

  const engine::MethodTable& Methods() const override;
};
