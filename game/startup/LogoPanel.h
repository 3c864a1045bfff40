#pragma once
// The logo and update panel: shows the start-up stage and download progress, and offers
// a package update.
#include "game/ui/framework/UIBase.h"

class LogoPanel : public UIBase<LogoPanel> {
public:
  int nowState = 0;
  float nowf = 0;
  float maxf = 0;

  void Awake() override;
  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override;
  void ClearData() override {}
  void ShowVersion(bool /*show*/) {}
  // Byte counts; shown in KiB.
  void SetPrograss(float now, float max);
  void GoUpdate();
  void QuitUpdate();

  const engine::MethodTable& Methods() const override;
};
