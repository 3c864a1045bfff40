#pragma once
// The game's log switch: lines go to the process log (standard error and client.log in
// the persistent data folder) only while EnableLog is on. Each line has the values of its
// secret fields masked (base::Log::Mask), and the process log also redacts every secret
// the process has learnt.
#include <string_view>

class Debuger {
public:
  static inline bool EnableLog = true;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);
};
