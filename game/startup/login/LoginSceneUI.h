#pragma once
// The login scene's panels: when the scene object is created, each template of `panels`
// is made under the UI camera (as the start-up makes its panels), before the scene's
// controller opens the panels of the login state. A panel that already exists from an
// earlier load of the scene (its object name is taken under the camera) is kept and not
// made again, so a return to the login scene never shows two login panels. The panels
// belong to the kept UI root and outlive the scene object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class LoginSceneUI : public engine::Component {
public:
  std::vector<std::shared_ptr<const engine::Template>> panels;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
};
