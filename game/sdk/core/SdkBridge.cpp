#include "game/sdk/core/SdkBridge.h"

#include "engine/bridge/NativeClass.h"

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

}  // namespace QuorSDK
