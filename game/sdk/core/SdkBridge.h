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

  // The SDK application key: the manifest meta-data "QuorSdkKey", else the build setting
  // kSdkKeySetting; empty (with an error line) when neither is set. The value becomes a
  // secret of the engine log.
  static std::string GetSDKKey();
  static constexpr const char* kSdkKeySetting = "sdk.key";

  // The SDK language number: the one given to the SDK's start (QuorSDKData::tLanguageEnum)
  // unless that is 0, else the device's (SdkLanguage).
  static int GetLanguage();

  // The preference kDeviceIdPreference, first set from the engine's device identifier, so
  // the first value seen stays for the life of the installation. Needs the preference store.
  static std::string GetDeviceUniqueIdentifier();
  static constexpr const char* kDeviceIdPreference = "DeviceUniqueIdentifier";

  // The platform number the SDK server is told: this build answers Android (2).
  static int RuntimePlatform() { return kRuntimePlatformAndroid; }
  static constexpr int kRuntimePlatformAndroid = 2;
};

}  // namespace QuorSDK
