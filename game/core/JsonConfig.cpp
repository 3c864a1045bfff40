/*
 * Fills a JsonConfig member by member, so an absent or null member keeps the value the struct
 * already holds. A member of the wrong type throws, with the fields before it already set.
 */
#include "game/core/JsonConfig.h"

#include "game/core/JsonRead.h"

void from_json(const nlohmann::json& j, JsonConfig& config)
{
  JsonRead::Member(j, "isUseObb", config.isUseObb);
  JsonRead::Member(j, "isTest", config.isTest);
  JsonRead::Member(j, "isGm", config.isGm);
  JsonRead::Member(j, "isUseTalkingData", config.isUseTalkingData);
  JsonRead::Member(j, "isUseAppsFlyer", config.isUseAppsFlyer);
  JsonRead::Member(j, "isUsePush", config.isUsePush);
  JsonRead::Member(j, "splashPath", config.splashPath);
  JsonRead::Member(j, "isUseSmallPkg", config.isUseSmallPkg);
  // Read through an int so that JsonRead's integer check applies; starting from the current value
  // keeps the default when the member is absent.
  int server = static_cast<int>(config.forceLoginServerEnum);
  JsonRead::Member(j, "forceLoginServerEnum", server);
  config.forceLoginServerEnum = static_cast<ForceLoginServerEnum>(server);
  JsonRead::Member(j, "languageEnum", config.languageEnum);
  JsonRead::Member(j, "configVersionCodeList", config.configVersionCodeList);
  JsonRead::Member(j, "isCheckCrash", config.isCheckCrash);
  JsonRead::Member(j, "useOutNotice", config.useOutNotice);
}
