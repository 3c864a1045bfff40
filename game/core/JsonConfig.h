/*
 * Holds the build's settings together with the defaults that apply wherever the file leaves a
 * member out.
 */
#pragma once
// The build's configuration file "Config.txt", members read by name.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/ConfigVersionInfo.h"
#include "game/core/ForceLoginServerEnum.h"

struct JsonConfig {
  bool isUseObb = false;
  bool isTest = true;
  bool isGm = false;
  bool isUseTalkingData = false;
  bool isUseAppsFlyer = false;
  bool isUsePush = false;
  std::string splashPath;
  bool isUseSmallPkg = false;
  ForceLoginServerEnum forceLoginServerEnum = ForceLoginServerEnum::ForceLoginServerEnumChinaTest;
  int languageEnum = 3;  // ChineseTraditional
  std::vector<ConfigVersionInfo> configVersionCodeList;
  bool isCheckCrash = false;
  bool useOutNotice = false;
};

// The JSON library finds this by argument-dependent lookup when a document is converted to
// JsonConfig, so it must stay in the struct's namespace.
void from_json(const nlohmann::json& j, JsonConfig& config);
