#pragma once
// The scene component that blocks clicks on the game while an SDK window is open. The
// live component is `instance` from its creation to its destruction (none otherwise);
// SdkShow / SdkHide switch its own object on and off; it hides itself when created.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SDKMaskManager : public engine::Component {
public:
  static inline engine::Ref<SDKMaskManager> instance;

  void Awake() override;
  void OnDestroy() override;
  void SdkShow();
  void SdkHide();
};
