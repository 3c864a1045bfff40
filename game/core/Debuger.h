#pragma once
// The game's log: lines go to standard error and to client.log in the persistent data
// folder (through the engine log, which also redacts every secret the process has
// learnt), and only while EnableLog is on. Values of the secret fields (passwords, the
// SDK key, sessions, access tokens, the AppsFlyer key) are replaced by a fixed mask
// wherever they appear as name=value or "name":"value".
#include <string>
#include <string_view>

class Debuger {
public:
  static inline bool EnableLog = true;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  static std::string Mask(std::string_view text);
};
