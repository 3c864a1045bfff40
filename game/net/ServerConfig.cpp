/*
 * Builds the base-URL query from the build settings, the configured server set and the SDK's
 * channel, anew on each call.
 */
#include "game/net/ServerConfig.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/sdk/core/SdkBridge.h"

ServerConfig& ServerConfig::Instance()
{
  static ServerConfig instance;
  return instance;
}

std::string ServerConfig::LoginServerUrl() const
{
  const ForceLoginServerEnum server = Config::Instance().forceLoginServerEnum();
  const char* setting = server == ForceLoginServerEnum::ForceLoginServerEnumOnline ? "server.baseUrlOnline"
                                                                                   : "server.baseUrlTest";
  // The page path starts with a slash, so the configured address must end without one. The server
  // set and the channel travel as decimal numbers, which makes the enum's numeric values part of
  // the request format.
  const std::string url = engine::Services::Settings().GetString(setting) + kBaseUrlPage +
                          "?ForceLoginServerEnum=" + std::to_string(static_cast<int>(server)) +
                          "&platEnum=" + std::to_string(QuorSDK::SdkBridge::GetSDKChanel()) +
                          "&MyRunTime=" + std::to_string(kRunTimeAndroid) + "&versionCode=0";
  Debuger::Log("LoginServerUrl :" + url);
  return url;
}
