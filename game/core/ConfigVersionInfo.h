#pragma once
// One build description of the configuration file.
#include <string>

#include <nlohmann/json.hpp>

struct ConfigVersionInfo {
  int iosVersion = 0;
  int androidVersion = 0;
  std::string androidPackageName = "com.marlow.pql";
  std::string androidVersionName = "1.0.0";
  int androidVersionCode = 1;
  std::string iosPackageName = "com.marlow.pql";
  std::string iosVersionName = "1.0.0";
  std::string prodectName;  // the product title, a setting of the build
  bool isGoogleAndroidProject = true;
  std::string versionNamePC = "1.0.0";
  bool isBuildPackage = false;

  static ConfigVersionInfo Default();
};

void from_json(const nlohmann::json& j, ConfigVersionInfo& info);
