// The dependency manifest comes inside the platform's bundle from the content server: any
// bytes must give a manifest or a FormatError, and walking it must end, cycles and all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content_formats/BundleManifest.h"
#include "content_formats/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try {
    const auto manifest = content::BundleManifest::FromBytes(std::as_bytes(std::span(data, size)));
    // A few walks are enough to reach every kind of graph; all of them would be quadratic.
    const auto bundles = manifest.AllBundles();
    for (std::size_t i = 0; i < bundles.size() && i < 16; ++i) {
      const auto& bundle = bundles[i];
      for (const auto& dependency : manifest.AllDependencies(bundle)) {
        if (dependency == bundle) {
          std::abort();
        }
      }
    }
    if (content::BundleManifest::FromBytes(manifest.ToBytes()).AllBundles() != bundles) {
      std::abort();
    }
  } catch (const content::FormatError&) {
  }
  return 0;
}
