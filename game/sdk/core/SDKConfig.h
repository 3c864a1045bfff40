#pragma once
// The SDK's build-time configuration (the "sdkConfig" asset): where the base-URL page is,
// the channel and pay channel rule of the build, the SDK key and the desktop stand-ins
// for the package facts. Its values come from the build settings (kXxxSetting below, see
// data/settings.json); a setting that is absent keeps the field's default, except the key,
// which has no default in code: without "sdk.key" it is empty (SdkBridge::GetSDKKey logs
// the error when the manifest has none either). A setting that is not a valid number of
// its enumeration is logged as a warning and the default stays.
//
// One instance, made on first use (reading the settings when the engine's services are
// installed; without them it has the defaults and an error line) and never freed. It is
// read again when other settings have been installed since (a fresh process state), and
// ResetInstance() drops it so that the next use reads again.
// The key becomes a secret of the process log. Main thread only.
#include <string>

#include "game/sdk/core/SDKEnums.h"

namespace QuorSDK {

class SDKConfig {
public:
  static SDKConfig& Instance();
  static void ResetInstance();

  static constexpr const char* kBaseUrlSetting = "sdk.baseUrlPage";
  static constexpr const char* kKeySetting = "sdk.key";
  static constexpr const char* kChanelSetting = "sdk.chanel";
  static constexpr const char* kPayChanelSetting = "sdk.payChanel";
  static constexpr const char* kTestRuntimePlatformSetting = "sdk.testRuntimePlatform";
  static constexpr const char* kTestSdkChannelSetting = "sdk.testSdkChannel";
  static constexpr const char* kVersionNamePCSetting = "sdk.versionNamePC";
  static constexpr const char* kPackageNamePCSetting = "sdk.packageNamePC";

  // The full address of the SDK server's base-URL page.
  std::string sdkBaseUrl;
  MyRuntimePlatform testRuntimePlatform = MyRuntimePlatform::Base;
  SDKChanelEnum sdkChanel = SDKChanelEnum::QuorSDK;
  PaySDKChanelEnum paySDKChanelEnum = PaySDKChanelEnum::Default;
  std::string key;
  std::string versionNamePC = "1.0.0";
  std::string packageNamePC = "com.marlow.pql";
  SDKChanelEnum testSdkChannel = SDKChanelEnum::QuorSDK;

  // Fills the fields from the engine's build settings (what Instance() does on first use).
  void Load();
};

}  // namespace QuorSDK
