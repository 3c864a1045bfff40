#pragma once
// Hears the two-touch pinch (see engine/input/PinchReceiver.h) while it is active and enabled,
// wherever on the screen the touches are: a map that zooms. `onPinch` is set in code; a listener
// that throws is logged and ends only that notification. Get() adds one to an object that has
// none. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/PinchReceiver.h"

namespace engine {

class UIPinchListener : public Component, public PinchReceiver {
public:
  std::function<void(const Pinch&)> onPinch;

  static UIPinchListener* Get(GameObject& object);

  void OnEnable() override;
  void OnDisable() override;
  void OnPinch(const Pinch& pinch) override;
};

}  // namespace engine
