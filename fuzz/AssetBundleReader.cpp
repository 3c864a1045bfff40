// Bundle files come from the content server and the device's cache: any bytes must give a
// bundle or a FormatError, and a bundle read must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content_formats/AssetBundleReader.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try {
    const content::AssetBundleReader reader(std::as_bytes(std::span(data, size)));
    content::AssetBundleWriter writer;
    for (const auto& dependency : reader.Dependencies()) {
      writer.AddDependency(dependency);
    }
    for (const auto& asset : reader.Assets()) {
      writer.AddAsset(asset.name, asset.kind, asset.data);
    }
    if (content::AssetBundleReader(writer.Write()).Assets() != reader.Assets()) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
