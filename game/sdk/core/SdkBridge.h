#pragma once
// The SDK's core: for now the package facts that the start-up reads from the native
// plugin's activity class, and the SDK channel of the build.
#include <string>

namespace QuorSDK {

class SdkBridge {
public:
  static std::string GetVersionName();
  static std::string GetVersionCode();
  static std::string GetPackageName();

  // The channel number from the manifest meta-data "QuorSdkChanel"; kDefaultSdkChanel
  // when it is absent or empty. Throws NativeError when the value is not a number.
  static int GetSDKChanel();
  static constexpr int kDefaultSdkChanel = 1;
};

}  // namespace QuorSDK
