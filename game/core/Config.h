#pragma once
// The build's switches, read once from "Config.txt" in the packaged assets on first use
// and cached. A missing, empty or malformed file never stops the game: the defaults
// apply (a malformed one is logged as "Json Error:" with the reason). A failure of the
// native asset reader itself reaches the first user.
#include <memory>
#include <string_view>

#include "game/core/ForceLoginServerEnum.h"
#include "game/core/JsonConfig.h"

class Config {
public:
  JsonConfig jsConfig;

  static Config& Instance();
  // Discards the cached configuration; the next Instance() reads the file again.
  static void ResetInstance();
  // The configuration of a text (what Instance() does with the file's contents).
  static std::unique_ptr<Config> FromText(std::string_view text);

  bool isTest() const { return jsConfig.isTest; }
  bool isUseSmallPkg() const { return jsConfig.isUseSmallPkg; }
  bool isGM() const { return jsConfig.isGm; }
  bool isUseTalkingData() const { return jsConfig.isUseTalkingData; }
  bool isUseAppsFlyer() const { return jsConfig.isUseAppsFlyer; }
  bool isUsePush() const { return jsConfig.isUsePush; }
  bool isCheckCrash() const { return jsConfig.isCheckCrash; }
  ForceLoginServerEnum forceLoginServerEnum() const { return jsConfig.forceLoginServerEnum; }
  bool isUseObb() const { return jsConfig.isUseObb; }
  int language() const { return jsConfig.languageEnum; }
};
