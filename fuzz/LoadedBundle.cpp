// A bundle from the content server or the device's cache, as the engine opens it: any bytes
// must give a bundle or an EngineError, and so must every typed view of its assets (object
// templates and the dependency manifest are parsed from the bundle's bytes).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try {
    auto bundle = engine::AssetBundle::FromBytes(std::as_bytes(std::span(data, size)), "fuzz");
    for (const auto& name : bundle->AssetNames()) {
      if (auto asset = bundle->LoadAsset(name)) {
        try {
          asset->GetTemplate();
        } catch (const engine::EngineError&) {
        }
        try {
          asset->GetManifest().AllBundles();
        } catch (const engine::EngineError&) {
        }
      }
    }
    bundle->Unload(true);
  } catch (const engine::EngineError&) {
  }
  engine::AssetBundle::UnloadUnusedAssets();
  return 0;
}
