#pragma once
// Spins its object about its forward axis at kDegreesPerSecond (the loading spinner).
#include "engine/core/Component.h"

namespace QuorSDK {

class AutoRotate : public engine::Component {
public:
  static constexpr float kDegreesPerSecond = -270;
  void Update() override;
};

}  // namespace QuorSDK
