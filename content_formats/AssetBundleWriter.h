#pragma once
// Builds an asset bundle file (".assetpk"):
//   magic "LPAK", format version (varint, 1),
//   dependency count (varint), then each bundle name (varint length + UTF-8),
//   asset count (varint), then each asset: name (varint length + UTF-8), kind (one byte),
//   data (varint length + bytes).
// Nothing follows the last asset. Asset names are unique ignoring ASCII case, as the loader
// looks them up that way. Add* throw FormatError for an empty or repeated name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "content_formats/BundleAsset.h"

namespace content {

class AssetBundleWriter {
public:
  static constexpr std::string_view kMagic = "LPAK";
  static constexpr std::uint64_t kFormatVersion = 1;

  // A bundle that must be loaded before this one, by bundle name.
  void AddDependency(std::string bundleName);
  void AddAsset(std::string name, AssetKind kind, std::span<const std::byte> data);
  void AddAsset(std::string name, AssetKind kind, std::string_view text);

  std::vector<std::byte> Write() const;

private:
  std::vector<std::string> dependencies_;
  std::vector<BundleAsset> assets_;
  std::unordered_set<std::string> foldedNames_;
};

}  // namespace content
