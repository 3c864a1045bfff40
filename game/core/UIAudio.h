#pragma once
// Gives a UI control its sound: played when the control is clicked (trigger "OnClick"), or
// when its object becomes active (trigger "OnShow"; not on the logo screen, and only once the
// sound manager exists). A template names both by text: "audioType": "Click", "trigger":
// "OnShow"; an unknown name is logged and leaves the field as it was. Only the click trigger makes
// the object a touch target.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/input/TouchReceiver.h"
#include "game/core/UIAudioType.h"

class UIAudio : public engine::Component, public engine::TouchReceiver {
public:
  enum class Trigger : std::int32_t { OnClick = 0, OnShow = 1 };

  UIAudioType audioType = UIAudioType::None;
  Trigger trigger = Trigger::OnClick;

  void Bind(engine::Binder& binder) override;
  void OnEnable() override;
  void OnClick(const engine::Touch& touch) override;
  // Only a click sound wants touches: a sound played on showing lets them through to the
  // controls under and around it.
  bool HearsTouches() const override { return trigger == Trigger::OnClick; }
};
