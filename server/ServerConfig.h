#pragma once
// Everything a back end is started with. The executable fills it from its command line;
// tests fill it directly. Plain data, copied into the server at construction.
#include <filesystem>
#include <optional>
#include <string>

#include "server/Crypto.h"

namespace server {

struct ServerConfig {
  // 0 picks a free port; the server is bound to 127.0.0.1 only.
  int port = 0;
  // The database (lumo.sqlite), the generated SDK key and the log live here.
  std::filesystem::path dataDir;
  // The published content folder, served under /content/ and read by the version service.
  std::filesystem::path contentDir;
  // Game time runs this many times faster than real time.
  double timeScale = 1.0;

  // Where the SDK key comes from, first match wins: `sdkKey` (in-process callers), the file
  // `sdkKeyFile`, the environment variable LUMO_SDK_KEY, the file dataDir/sdk.key (made
  // with a random key at first start).
  std::optional<std::string> sdkKey;
  std::filesystem::path sdkKeyFile;

  Crypto::PasswordCost passwordCost = Crypto::PasswordCost::Interactive;
  // The platform folder of the published versions.
  std::string platform = "Android";
  // Copy the log to dataDir/server.log.
  bool logToFile = false;

  // What the SDK's start page hands out; empty values switch the feature off.
  std::string appsFlyerKey;
  std::string appsFlyerId;
  std::string updateUrl;
  std::string shareUrl;
  std::string sharePictureUrl;
  std::string inviteMessage = "Come and travel with my pet!";
};

}  // namespace server
