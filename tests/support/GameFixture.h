/*
 * Prepares the process-wide state that game code reads through statics, and puts the game's part
 * of it back afterwards. The base class builds the engine and log capture first; the constructor
 * then installs the services on paths under `dir`, registers the game's components and resets the
 * statics. The destructor repeats only that last step, so the services stay installed until others
 * replace them.
 */
#pragma once
// A fresh client process state for one test: services on temporary folders, an engine
// on a virtual clock, the log captured, and the game's statics back to their defaults.
#include <memory>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "game/city/GameCity.h"
#include "game/content/SignedContent.h"
#include "game/content/XmlManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Config.h"
#include "game/core/GameData.h"
#include "game/core/TimeManager.h"
#include "game/net/NetData.h"
#include "game/play/GameComponents.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/ui/framework/UIManager.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace lumo::test {

class GameFixture : public EngineFixture {
public:
  GameFixture()
  {
    auto folders = std::make_unique<engine::Folders>(dir / "assets", dir / "data", dir / "cache");
    folders->EnsureWritable();
    std::filesystem::create_directories(dir / "assets");
    auto settings = std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(
        R"({"analytics.appIdTest": "0123456789abcdef0123456789abcdef",
            "analytics.appIdOnline": "fedcba9876543210fedcba9876543210", "app.versionName": "1.9.0",
            "app.versionCode": 19, "app.packageName": "com.marlow.pql"})"));
    // Has to run before the two moves below, which leave `folders` and `settings` null.
    engine::bridge::DesktopPlugin::Install(*settings, *folders);
    engine::Services::SetFolders(std::move(folders));
    engine::Services::SetSettings(std::move(settings));
    engine::Services::SetPreferences(std::make_unique<engine::PreferenceStore>(dir / "data" / "prefs.sqlite"));
    engine::AnalyticsClient::SetCurrent(std::make_unique<engine::AnalyticsClient>(dir / "data" / "analytics.jsonl"));
    engine::Resources::ClearFolders();
    RegisterGameComponents();
    GameCity::Install();
    ResetGameStatics();
  }
  ~GameFixture() { ResetGameStatics(); }

  // Called at both ends of a test, so values left by an earlier test that did not use this fixture
  // are cleared too. A new game static that tests can change needs its reset here.
  static void ResetGameStatics()
  {
    GameData::Reset();
    Config::ResetInstance();
    UIManager::ResetRegistry();
    XmlManager::xmlData.clear();
    Logo::sdkInitOK = Logo::manifestLoadOK = Logo::isCheckUpdate = false;
    LogoPanel::ResetRequests();
    NetData::Reset();
    TimeManager::ResetClock();
    // Unlike the flags above, this one starts out true.
    AudioManager::AudioOpen = true;
    SignedContent::ResetForTests();
  }

  // Must name the same path as the AnalyticsClient installed in the constructor.
  std::filesystem::path AnalyticsFile() const { return dir / "data" / "analytics.jsonl"; }

  // Built after the engine in the base class but before the constructor body that needs its paths,
  // and destroyed before that engine.
  TempDir dir;
};

}  // namespace lumo::test
