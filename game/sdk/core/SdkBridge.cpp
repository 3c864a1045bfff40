#include "game/sdk/core/SdkBridge.h"

#include <charconv>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/PreferenceStore.h"
#include "game/core/Debuger.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/SdkLanguage.h"

namespace QuorSDK {

namespace {
const char* const kActivity = "com.marlow.Sdk.SDKBridgeActivity";
}

std::string SdkBridge::GetVersionName()
{
  return engine::bridge::Class(kActivity).CallStatic("GetVersionName").AsString();
}

std::string SdkBridge::GetVersionCode()
{
  return std::to_string(engine::bridge::Class(kActivity).CallStatic("GetVersionCode").AsInt());
}

std::string SdkBridge::GetPackageName()
{
  return engine::bridge::Class(kActivity).CallStatic("GetPackageName").AsString();
}

int SdkBridge::GetSDKChanel()
{
  Debuger::Log("QuorSDK Call GetSDKChanel!");
  const engine::bridge::Value answer =
      engine::bridge::CurrentActivity().Call("getMetaData", {engine::bridge::Value("QuorSdkChanel")});
  if (answer.IsNone() || answer.AsString().empty()) {
    return kDefaultSdkChanel;
  }
  const std::string& text = answer.AsString();
  int chanel = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), chanel);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw engine::bridge::NativeError("the meta-data QuorSdkChanel is not a number: \"" + text + "\"");
  }
  return chanel;
}

std::string SdkBridge::GetSDKKey()
{
  const engine::bridge::Value answer =
      engine::bridge::CurrentActivity().Call("getMetaData", {engine::bridge::Value("QuorSdkKey")});
  std::string key = answer.IsNone() ? std::string() : answer.AsString();
  if (key.empty() && engine::Services::Installed()) {
    key = engine::Services::Settings().GetString(kSdkKeySetting);
  }
  if (key.empty()) {
    SDKLog::LogError("QuorSDK: no SDK key (meta-data QuorSdkKey or setting sdk.key)");
  }
  engine::Log::AddSecret(key);
  return key;
}

int SdkBridge::GetLanguage()
{
  SDKLog::Log("QuorSDK Call GetLanguage!");
  const SDKLanguageEnum chosen = QuorSDKData::Instance().tLanguageEnum;
  return static_cast<int>(chosen != SDKLanguageEnum::SystemDefault ? chosen : SdkLanguage::GetSystemLanguage());
}

std::string SdkBridge::GetDeviceUniqueIdentifier()
{
  engine::PreferenceStore& preferences = engine::Services::Preferences();
  std::string id = preferences.GetString(kDeviceIdPreference, engine::DeviceInfo::Current().uniqueIdentifier);
  preferences.SetString(kDeviceIdPreference, id);
  return id;
}

}  // namespace QuorSDK
