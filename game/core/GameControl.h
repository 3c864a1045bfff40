#pragma once
// The root object of the game, one per process, kept across scene loads; every manager is
// a component on its object. It starts the system one frame after it is created
// (ShowTime), sets frame rate and quality, changes scenes, and tells analytics when the
// process ends. What the start and a scene change ask of managers above the core comes
// from startSteps, plugged in by the start-up (GameStartUp::Install) before the root
// object is created; a step left empty is skipped with a log line.
#include <functional>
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

  struct StartSteps {
    std::function<void()> init;       // the end of Init: the version step starts the managers
    std::function<void()> afterInit;  // after Init, in ShowTime: the SDK's platform question
    std::function<void(const std::string& scene)> leaveScene;  // drops the left scene's bundles
    std::function<void()> paused;     // the application went to the background
  };
  static inline StartSteps startSteps;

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
