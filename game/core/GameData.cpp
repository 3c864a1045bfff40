/*
 * Picks the analytics id from the engine settings and takes the package version from the SDK
 * bridge at start. Reset repeats the initial values written in the header, so a default changed
 * there must be changed here too.
 */
#include "game/core/GameData.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/core/Config.h"
#include "game/sdk/core/SdkBridge.h"

std::string GameData::ANALYTICS_APPID()
{
  const auto& settings = engine::Services::Settings();
  // Every other server set, ThtWindow included, gets the test id.
  if (Config::Instance().forceLoginServerEnum() == ForceLoginServerEnum::ForceLoginServerEnumOnline) {
    return settings.GetString("analytics.appIdOnline");
  }
  return settings.GetString("analytics.appIdTest");
}

void GameData::Init()
{
  VERSION_PACKAGE = QuorSDK::SdkBridge::GetVersionName();
  platformType = 1;
}

void GameData::Reset()
{
  VERSION_PACKAGE = "1.9.0";
  version = "1.9.0";
  cacheVersion = 0;
  platformType = 0;
  gameState = GameState::None;
  gameNextState = GameState::None;
  saveQuility = false;
}
