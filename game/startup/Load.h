#pragma once
// Controller of a loading scene: clears sound and bundles, then leads on to the main
// city or the login scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/task/Task.h"

class Load : public engine::Component {
public:
  static inline std::string nowBack;

  void Start() override;

private:
  engine::Task Loading(std::string s1, std::vector<std::string> s2);
};
