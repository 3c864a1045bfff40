#pragma once
// The root object of the game, one per process, kept across scene loads. Every manager
// is a component on its object. It starts the whole system one frame after it is
// created (ShowTime), sets the frame rate and quality, changes scenes, and tells
// analytics when the process ends.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "game/core/ManagerHandle.h"

class GameControl : public engine::Component {
public:
  static inline engine::Ref<GameControl> instance;
  // Every manager, appended when it is created; nothing iterates it. Checked handles: an
  // entry reads as none once its manager is destroyed.
  static inline std::vector<ManagerHandle> managerList;

  engine::Ref<engine::GameObject> mUIRoot;
  engine::Ref<engine::GameObject> tex;
  std::optional<std::string> nowScene;

  void Init();
  void SetQuality();
  void LoadScene(const std::string& sn, const std::vector<std::string>& asn);

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Bind(engine::Binder& binder) override;

private:
  engine::Task ShowTime();
  engine::Task ChangeScene(std::vector<std::string> asn);
};
