/*
 * Fills build records in two ways: Default() adds the product title from the build settings to the
 * struct's initial values, while from_json, which nlohmann finds by argument-dependent lookup,
 * reads the members from JSON one by one.
 */
#include "game/core/ConfigVersionInfo.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/core/JsonRead.h"

ConfigVersionInfo ConfigVersionInfo::Default()
{
  ConfigVersionInfo info;
  info.prodectName = engine::Services::Settings().GetString("app.productName", "Lumo");
  return info;
}

void from_json(const nlohmann::json& j, ConfigVersionInfo& info)
{
  JsonRead::Member(j, "iosVersion", info.iosVersion);
  JsonRead::Member(j, "androidVersion", info.androidVersion);
  JsonRead::Member(j, "androidPackageName", info.androidPackageName);
  JsonRead::Member(j, "androidVersionName", info.androidVersionName);
  JsonRead::Member(j, "androidVersionCode", info.androidVersionCode);
  JsonRead::Member(j, "iosPackageName", info.iosPackageName);
  JsonRead::Member(j, "iosVersionName", info.iosVersionName);
  // The key's spelling belongs to the file format, so renaming it here alone would lose the title
  // in existing files.
  JsonRead::Member(j, "prodectName", info.prodectName);
  JsonRead::Member(j, "isGoogleAndroidProject", info.isGoogleAndroidProject);
  JsonRead::Member(j, "versionNamePC", info.versionNamePC);
  JsonRead::Member(j, "isBuildPackage", info.isBuildPackage);
}
