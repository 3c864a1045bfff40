#pragma once
// A fresh client process state for one test: services on temporary folders, an engine
// on a virtual clock, the log captured, and the game's statics back to their defaults.
#include <memory>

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
#include "support/ClientServices.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace lumo::test {

class GameFixture : public EngineFixture {
public:
  GameFixture()
  {
    std::filesystem::create_directories(dir / "assets");
    InstallClientServices(dir.Path(), ClientBuildSettings());
    RegisterGameComponents();
    GameCity::Install();
    ResetGameStatics();
  }
  ~GameFixture() { ResetGameStatics(); }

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
    AudioManager::AudioOpen = true;
    SignedContent::ResetForTests();
  }

  std::filesystem::path AnalyticsFile() const { return dir / "data" / "analytics.jsonl"; }

  TempDir dir;
};

}  // namespace lumo::test
