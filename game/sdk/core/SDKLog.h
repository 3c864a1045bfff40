#pragma once
// The SDK's log switch. Lines go to the process log only while isLog is on (the debug flag
// given to the SDK's start). Each line has the values of its secret fields masked
// (base::Log::Mask), and the process log also redacts every secret the process has learnt.
// Nothing here throws.
#include <string_view>

namespace QuorSDK {

class SDKLog {
public:
  static inline bool isLog = true;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  static void LogWarning(std::string_view text);
};

}  // namespace QuorSDK
