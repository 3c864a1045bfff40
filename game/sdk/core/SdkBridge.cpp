#include "game/sdk/core/SdkBridge.h"

#include <charconv>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "game/core/Debuger.h"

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

}  // namespace QuorSDK
