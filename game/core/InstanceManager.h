#pragma once
// Object pools by template name, emptied whenever a scene has loaded.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/core/ManagerBase.h"

class InstanceManager : public ManagerBase<InstanceManager> {
public:
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> usePool;
  engine::Ref<engine::GameObject> Pool;

  // Destroys at once every pooled object made from template `n`, and forgets `n`.
  void RemovePool(const std::string& n);
  void OnSceneLoaded(const engine::SceneEvent& event) override;
};
