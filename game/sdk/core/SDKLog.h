#pragma once
// The SDK's log switch. Lines go to the engine log only while isLog is on (the debug flag
// given to the SDK's start). Every line is masked first: the values of the SDK's secret
// fields (the key, passwords old and new, sessions, the Facebook user text with its access
// token, the AppsFlyer key) as name=value or "name":"value", then the game log's own list.
// Main thread only; nothing here throws.
#include <string>
#include <string_view>

namespace QuorSDK {

class SDKLog {
public:
  static inline bool isLog = true;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  static void LogWarning(std::string_view text);

  static std::string Mask(std::string_view text);
  // Whether the value of this request or reply field is never shown.
  static bool IsSecretField(std::string_view name);
};

}  // namespace QuorSDK
