#pragma once
// Follows the Toggle of its object: every object of activeObjects is active while the
// toggle is on, every object of deActiveObjects while it is off. The template names them as
// lists of paths (props "activeObjects", "deActiveObjects"), relative to this object, or to
// the template's root with a leading '/'; a path that names nothing is logged and skipped.
// Applies the current value when it awakes; without a toggle it logs an error and does
// nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace QuorSDK {

class ToggleObjects : public engine::Component {
public:
  std::vector<engine::Ref<engine::GameObject>> activeObjects;
  std::vector<engine::Ref<engine::GameObject>> deActiveObjects;

  void Apply(bool value);

  void Awake() override;
  void Bind(engine::Binder& binder) override;

private:
  void Resolve(const std::vector<std::string>& paths, std::vector<engine::Ref<engine::GameObject>>& into);

  std::vector<std::string> activePaths_;
  std::vector<std::string> deActivePaths_;
};

}  // namespace QuorSDK
