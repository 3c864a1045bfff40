// One frame of the client drawing its busiest screens with the window back end: SDL's software
// renderer in an offscreen window of 1280x720, layout, drawing and presenting included, the
// pictures the build packed (BM_WindowFrame): the account window over the login screen, and
// the park over the main city with every clover ripe and swaying, the snail and the visitors
// on their way. Goal: at most 5.5 ms of CPU per frame, a quarter of a frame at 45 frames a
// second. BM_HeadlessFrame is the same frame with the headless back end, run beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/LogCapture.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/WindowFrontEnd.h"
#include "engine/ui/UICamera.h"
#include "content_formats/XmlTableReader.h"
#include "engine/ui/UIRoot.h"
#include "game/city/GameCity.h"
#include "game/city/GameUIPark.h"
#include "game/city/ZhuziAnimat.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/play/GameComponents.h"
#include "game/sdk/window/QuorAccountManager.h"

#include "support/ClientServices.h"
#include "support/TestSupport.h"

namespace {

enum class Shown { AccountWindow, Park };

void InstallTable(XmlManager::XmlType type, const std::string& name, const std::string& file)
{
  std::ifstream in(std::filesystem::path(LUMO_SOURCE_DIR) / "data" / "tables" / file, std::ios::binary);
  const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  XmlManager::SetTable(type, std::make_shared<content::DataTable>(content::XmlTableReader::Read(name, xml)));
}

// One busy screen in a fresh process state: the account window on its login page over the
// login panel, or the park over the main city with a player whose six clovers are all ripe.
class BusiestScreen {
public:
  BusiestScreen(Shown shown, bool window) : shown_(shown)
  {
    lumo::test::InstallClientServices(
        folder_.Path(), std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(
                            R"({"app.versionName": "1.9.0", "app.versionCode": 19, "app.packageName": "com.marlow.pql"})")));
    // The atlases with the sheets the build drew; the source tree's sizes-only lists otherwise.
    if (const std::filesystem::path packed(LUMO_ASSETS_DIR); std::filesystem::exists(packed / "Atlas")) {
      engine::Resources::AddFolder(packed);
    }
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
    if (window) {
      engine::WindowSettings offscreen;
      offscreen.videoDriver = "offscreen";
      offscreen.software = true;
      offscreen.vsync = false;
      offscreen.audio = false;
      offscreen.fontPath = engine::WindowSettings::DefaultFontPath();
      front_ = std::make_unique<engine::WindowFrontEnd>(*loop_, offscreen);
    }
    if (shown == Shown::Park) {
      OpenPark(*camera);
      return;
    }
    engine::GameObject* login = engine::Resources::LoadTemplate("layouts/LoginPanel")->Instantiate(camera);
    engine::Resources::LoadTemplate("layouts/QuorAccountManager")->Instantiate();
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
    NetData::playerData.reset();
  }

  void Frame()
  {
    clock_->Advance(1.0 / 45);
    loop_->Step();
  }
  bool Ready() const
  {
    if (shown_ == Shown::Park) {
      const GameUIPark* park = GameUIPark::instance();
      return park != nullptr && park->IsShow() && Ripe() == 6;
    }
    auto* account = QuorSDK::QuorAccountManager::Existing();
    return account != nullptr && account->IsRootShown();
  }
  std::size_t Entries() const { return loop_->Layout().Entries().size(); }

private:
  // The tables the park reads (the clovers' growth times, the texts), a player whose clovers
  // were planted long ago, the main city and the park from their templates.
  void OpenPark(engine::GameObject& camera)
  {
    InstallTable(XmlManager::XmlType::constantTemplate, "constantTemplate", "constantTemplate.xml");
    InstallTable(XmlManager::XmlType::itemTemplate, "itemTemplate", "itemTemplate.xml");
    InstallTable(XmlManager::XmlType::language, "language", "language_zh-cn.xml");
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
    NetData::playerData = std::make_shared<PlayerData>();
    for (int id = 1; id <= 6; ++id) {
      NetData::playerData->mFarmDataList.push_back(FarmData{.id = id, .level = id % 2 + 1, .farm_time = 1});
    }
    engine::GameObject* city = engine::Resources::LoadTemplate("layouts/MainCity")->Instantiate(&camera);
    engine::GameObject* park = engine::Resources::LoadTemplate("layouts/GameUIPark")->Instantiate(&camera);
    Frame();
    city->SetActive(true);
    park->GetComponent<GameUIPark>()->ButtonOpen();
    for (int i = 0; i < 45; ++i) {
      Frame();
    }
  }
  int Ripe() const
  {
    int ripe = 0;
    for (const auto& tile : GameUIPark::instance()->farmList) {
      ripe += tile && tile->iNormal ? 1 : 0;
    }
    return ripe;
  }

  Shown shown_;
  base::LogCapture quiet_;
  lumo::test::TempDir folder_;
  engine::VirtualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> loop_;
  std::unique_ptr<engine::WindowFrontEnd> front_;
};

void RunFrames(benchmark::State& state, bool window)
{
  const auto shown = static_cast<Shown>(state.range(0));
  BusiestScreen screen(shown, window);
  state.SetLabel(shown == Shown::Park ? "park" : "account window");
  if (!screen.Ready()) {
    state.SkipWithError("the screen did not open");
    return;
  }
  for (auto _ : state) {
    screen.Frame();
  }
  state.counters["entries"] = static_cast<double>(screen.Entries());
}

void BM_WindowFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
