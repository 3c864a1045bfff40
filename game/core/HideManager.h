#pragma once
// Keeps the transparent shader at hand and forgets its working lists whenever a scene is
// loaded singly.
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/core/ManagerBase.h"

class HideManager : public ManagerBase<HideManager> {
public:
  std::string shader;
  std::vector<engine::Ref<engine::GameObject>> hidden;

  void Init() override { shader = "Transparent/Diffuse"; }
  void OnSceneLoaded(const engine::SceneEvent& event) override
  {
    if (event.mode == engine::LoadSceneMode::Single) {
      hidden.clear();
    }
  }
};
