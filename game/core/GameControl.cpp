/*
 * Runs the root object's life from creation to quit. Awake publishes the instance and starts
 * ShowTime, which waits one frame, then calls Init and the afterInit step. Init sets the quality
 * and the package version before it runs the init step, so that step can rely on both. LoadScene
 * records the scene name and leaves the loads, the leaveScene step and the fade to a coroutine.
 */
#include "game/core/GameControl.h"

#include <string>
#include <utility>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Wait.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/core/ScreenFade.h"

namespace {

// A step left empty is skipped with a log line naming it.
template <typename Step, typename... Args>
void RunStep(const Step& step, const char* name, Args&&... args)
{
  if (!step) {
    Debuger::LogError(std::string("the root object has no start step ") + name + " plugged in");
    return;
  }
  step(std::forward<Args>(args)...);
}

}  // namespace

void GameControl::Awake()
{
  engine::Engine::Require().SetSleepTimeout(engine::Engine::kNeverSleep);
  Debuger::EnableLog = Config::Instance().isTest();
  instance = this;
  StartCoroutine(ShowTime(), "ShowTime");
  // Whatever an earlier run stored under this key is dropped at each start, so the value does not
  // carry over.
  if (SaveManager::ContainInt("priceTimeKey")) {
    SaveManager::DeleteKey("priceTimeKey");
  }
}

void GameControl::OnDestroy()
{
  // The list is static and shared, so a root object that is no longer the instance must not empty
  // it.
  if (instance.Get() == this) {
    managerList.clear();
  }
}

void GameControl::Bind(engine::Binder& binder)
{
  binder.Reference("mUIRoot", mUIRoot);
  binder.Reference("tex", tex);
}

engine::Task GameControl::ShowTime()
{
  co_await engine::NextFrame();
  Init();
  RunStep(startSteps.afterInit, "afterInit");
}

void GameControl::Init()
{
  // The managers are components of this object, so losing it in a scene change would destroy them
  // too.
  engine::DontDestroyOnLoad(&gameObject());
  SetQuality();
  GameData::Init();
  RunStep(startSteps.init, "init");
}

void GameControl::SetQuality()
{
  // An absent key loads as 0 and so gives level 2 at 45 frames; any other stored number gives
  // level 0 at 30.
  GameData::saveQuility = SaveManager::LoadInt("SaveQuality") != 0;
  engine::Engine& loop = engine::Engine::Require();
  if (GameData::saveQuility) {
    loop.SetQualityLevel(0);
    loop.SetTargetFrameRate(30);
  } else {
    loop.SetQualityLevel(2);
    loop.SetTargetFrameRate(45);
  }
}

void GameControl::LoadScene(const std::string& sn, const std::vector<std::string>& asn)
{
  nowScene = sn;
  StartCoroutine(ChangeScene(asn), "ChangeScene");
}

// The list is taken by value so that the coroutine owns it; a reference could dangle once
// LoadScene has returned.
engine::Task GameControl::ChangeScene(std::vector<std::string> asn)
{
  for (const std::string& name : asn) {
    if (!name.empty()) {
      engine::Engine::Require().Scenes().LoadScene(name, engine::LoadSceneMode::Additive);
    }
  }
  if (nowScene) {
    RunStep(startSteps.leaveScene, "leaveScene", *nowScene);
  }
  co_await engine::NextFrame();
  ScreenFade::AddFade(gameObject(), ScreenFade::FadeType::Out, 0.5f, engine::Color::Black());
  co_await engine::WaitSeconds(0.3);
}

void GameControl::OnApplicationPause(bool paused)
{
  if (!paused) {
    return;
  }
  Debuger::Log("application paused");
  RunStep(startSteps.paused, "paused");
}

void GameControl::OnApplicationQuit() { engine::AnalyticsClient::Current().OnKillProcess(); }
