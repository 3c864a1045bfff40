#pragma once
// The wait panel: covers the screen while a request runs. Opening it (re)starts a
// time-out of DelayTime engine seconds; if the panel is still shown then, it hides and
// disconnects the network manager (reason 1), which drops every pending reply handler,
// so a late reply reaches nobody. The screens close it first thing in their reply
// handlers. Hides when its object is created; its spinner turns every frame.
#include "engine/core/Ref.h"
#include "game/ui/framework/UIBase.h"

class ConnectPanel : public UIBase<ConnectPanel> {
public:
  static constexpr float DelayTime = 30.0f;
  // The engine runs at one time scale; kept as the factor the delay is scaled by.
  static constexpr float kTimeScale = 1.0f;
  static constexpr float kSpinDegreesPerFrame = -6.0f;

  engine::Ref<engine::GameObject> loading;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void TimeOut();
  void LateUpdate() override;

  const engine::MethodTable& Methods() const override;
};
