#pragma once
// Controller of the login scene.
#include "engine/core/Component.h"

class Login : public engine::Component {
public:
  void Awake() override;
};
