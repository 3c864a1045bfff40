#pragma once
// The SDK's core: for now the package facts that the start-up reads from the native
// plugin's activity class.
#include <string>

namespace QuorSDK {

class SdkBridge {
public:
  static std::string GetVersionName();
  static std::string GetVersionCode();
  static std::string GetPackageName();
};

}  // namespace QuorSDK
