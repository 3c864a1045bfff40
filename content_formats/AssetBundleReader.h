#pragma once
// Reads an asset bundle file (layout in AssetBundleWriter.h) completely on construction and
// keeps its own copy of every asset, so the input bytes may go as soon as it returns.
// Bad magic, an unknown format version or asset kind, a length beyond the bytes that remain,
// truncation, trailing bytes, an empty or repeated asset name: FormatError naming the bundle
// and the byte offset. Find is a lookup (nullptr when absent), by name ignoring ASCII case.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content_formats/BundleAsset.h"

namespace content {

class AssetBundleReader {
public:
  // `bundleName` only names the bundle in error messages.
  explicit AssetBundleReader(std::span<const std::byte> bytes, std::string_view bundleName = "asset bundle");

  const std::vector<std::string>& Dependencies() const { return dependencies_; }
  const std::vector<BundleAsset>& Assets() const { return assets_; }
  const BundleAsset* Find(std::string_view name) const;

private:
  std::vector<std::string> dependencies_;
  std::vector<BundleAsset> assets_;
  std::unordered_map<std::string, std::size_t> index_;  // folded name → asset
};

}  // namespace content
