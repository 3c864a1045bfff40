#include "game/core/GetStreamingAssets.h"

#include "engine/bridge/NativeClass.h"

std::vector<std::uint8_t> GetStreamingAssets::GetAsset(std::string_view path, std::string_view /*streamingAssetsPathArg*/)
{
  // The class handle lives only for this call, whether it succeeds or throws.
  const engine::bridge::NativeClass reader = engine::bridge::Class("com.marlow.tools.ReadAsset");
  const engine::bridge::Value answer = reader.CallStatic("readAssetData", {engine::bridge::Value(std::string(path))});
  if (answer.IsNone()) {
    return {};
  }
  return answer.AsBytes();
}
