// One frame of the client drawing the busiest screen there is (the account window over the
// login screen, from their real templates) with the window back end: SDL's software renderer
// in an offscreen window of 1280x720, layout, drawing and presenting included
// (BM_WindowFrame). Goal: at most 5.5 ms of CPU per frame, a quarter of a frame at 45 frames a
// second. BM_HeadlessFrame is the same frame with the headless back end, run beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "base/LogCapture.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/WindowFrontEnd.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "game/city/GameCity.h"
#include "game/play/GameComponents.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace {

// The account window on its login page over the login panel, in a fresh process state.
class BusiestScreen {
public:
  explicit BusiestScreen(bool window)
  {
    std::mt19937_64 random(std::random_device{}());
    folder_ = std::filesystem::temp_directory_path() / ("lumo-bench-" + std::to_string(random()));
    auto folders = std::make_unique<engine::Folders>(folder_ / "assets", folder_ / "data", folder_ / "cache");
    folders->EnsureWritable();
    auto settings = std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(
        R"({"app.versionName": "1.9.0", "app.versionCode": 19, "app.packageName": "com.marlow.pql"})"));
    engine::bridge::DesktopPlugin::Install(*settings, *folders);
    engine::Services::SetFolders(std::move(folders));
    engine::Services::SetSettings(std::move(settings));
    engine::Services::SetPreferences(std::make_unique<engine::PreferenceStore>(folder_ / "data" / "prefs.sqlite"));
    engine::AnalyticsClient::SetCurrent(std::make_unique<engine::AnalyticsClient>(folder_ / "data" / "analytics.jsonl"));
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    RegisterGameComponents();
    GameCity::Install();

    auto owned = std::make_unique<engine::VirtualClock>();
    clock_ = owned.get();
    loop_ = std::make_unique<engine::Engine>(std::move(owned));
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->manualWidth = 1280;
    engine::GameObject* camera = engine::GameObject::Create("Camera", root);
    camera->AddComponent<engine::UICamera>();
    engine::GameObject* login = engine::Resources::LoadTemplate("layouts/LoginPanel")->Instantiate(camera);
    engine::Resources::LoadTemplate("layouts/QuorAccountManager")->Instantiate();
    if (window) {
      engine::WindowSettings offscreen;
      offscreen.videoDriver = "offscreen";
      offscreen.software = true;
      offscreen.vsync = false;
      offscreen.audio = false;
      offscreen.fontPath = engine::WindowSettings::DefaultFontPath();
      front_ = std::make_unique<engine::WindowFrontEnd>(*loop_, offscreen);
    }
    Frame();
    // The login panel hides itself when it starts; the login scene shows it under the window.
    login->SetActive(true);
    if (auto* account = QuorSDK::QuorAccountManager::Existing()) {
      account->ChangeSize();
      account->GotoLoginBtn();
    }
    for (int i = 0; i < 10; ++i) {
      Frame();
    }
  }
  ~BusiestScreen()
  {
    front_.reset();
    loop_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void Frame()
  {
    clock_->Advance(1.0 / 45);
    loop_->Step();
  }
  bool Shown() const
  {
    auto* account = QuorSDK::QuorAccountManager::Existing();
    return account != nullptr && account->IsRootShown();
  }
  std::size_t Entries() const { return loop_->Layout().Entries().size(); }

private:
  base::LogCapture quiet_;
  std::filesystem::path folder_;
  engine::VirtualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> loop_;
  std::unique_ptr<engine::WindowFrontEnd> front_;
};

void RunFrames(benchmark::State& state, bool window)
{
  BusiestScreen screen(window);
  if (!screen.Shown()) {
    state.SkipWithError("the account window did not open");
    return;
  }
  for (auto _ : state) {
    screen.Frame();
  }
  state.counters["entries"] = static_cast<double>(screen.Entries());
}

void BM_WindowFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_WindowFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_HeadlessFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
