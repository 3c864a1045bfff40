#pragma once
// The camera that draws the widget tree; panels are parented under its object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UICamera : public Component {
public:
  // The most recently enabled UI camera that is still alive, or nullptr.
  static UICamera* Current();
  void OnEnable() override;
  void OnDisable() override;

private:
  static inline Ref<UICamera> current_;
};

}  // namespace engine
