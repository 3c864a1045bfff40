#pragma once
// Where the base-URL service is: the address of the game server's address book, built
// from the configuration's server set and the SDK's channel. One lazily created instance
// for the process. The two service addresses are build settings ("server.baseUrlOnline"
// for the online server set, "server.baseUrlTest" for every other). LoginServerUrl needs
// the build settings and the native plugin; it throws EngineError (missing settings) or
// NativeError (no plugin) when they are not there.
#include <string>

class ServerConfig {
public:
  static constexpr const char* kBaseUrlPage = "/lumo/GetBaseUrl.php";
  static constexpr int kRunTimeAndroid = 2;

  static ServerConfig& Instance();

  // The GET address of the base-URL service; also logged after "LoginServerUrl :".
  std::string LoginServerUrl() const;
  int getServerVersionId() const { return 2; }

private:
  ServerConfig() = default;
};
