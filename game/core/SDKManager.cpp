#include "game/core/SDKManager.h"

#include "engine/analytics/AnalyticsClient.h"
#include "game/core/Config.h"
#include "game/core/GameData.h"
#include "game/core/Logo.h"

void SDKManager::Init()
{
  // The account SDK is started here once it exists in this client.
}

void SDKManager::SetType(const std::string& type)
{
  engine::AnalyticsClient::Current().Start(GameData::ANALYTICS_APPID(), type, Config::Instance().isTest());
  engine::AnalyticsClient::Current().SetAppVersion(GameData::VERSION_PACKAGE);
}

void SDKManager::OnInitCallBack() { Logo::OnSdkInitFinish(); }
