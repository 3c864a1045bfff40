#pragma once
// The platform's dependency manifest: every bundle file name of a build (e.g. "pet_a.assetpk")
// with the bundles it depends on directly. Stored as the asset kManifestAsset (kind Manifest)
// of the platform's manifest bundle, in this layout:
//   magic "LMAN", format version (varint, 1), bundle count (varint), then per bundle: its file
//   name (varint length + UTF-8), dependency count (varint), the dependency file names.
// Names match ignoring ASCII case. Dependency cycles are allowed and end the walk, and a
// dependency that is not itself listed counts as a bundle without dependencies. Lookups of an
// unknown bundle give an empty list. FromBytes and Add throw FormatError (bad magic or version,
// truncation, lengths beyond the input, empty or repeated names).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace content {

class BundleManifest {
public:
  static constexpr std::string_view kMagic = "LMAN";
  static constexpr std::uint64_t kFormatVersion = 1;
  static constexpr std::string_view kManifestAsset = "AssetBundleManifest";

  static BundleManifest FromBytes(std::span<const std::byte> bytes);
  std::vector<std::byte> ToBytes() const;

  void Add(std::string bundleFile, std::vector<std::string> directDependencies);

  // Every bundle file name, in the order added.
  std::vector<std::string> AllBundles() const;
  std::vector<std::string> DirectDependencies(std::string_view bundleFile) const;
  // Direct and indirect dependencies, each once, a bundle's own dependencies before it, never
  // `bundleFile` itself.
  std::vector<std::string> AllDependencies(std::string_view bundleFile) const;

private:
  struct Bundle {
    std::string file;
    std::vector<std::string> dependencies;
  };

  const Bundle* FindBundle(std::string_view bundleFile) const;

  std::vector<Bundle> bundles_;
  std::unordered_map<std::string, std::size_t> index_;  // folded file name → bundle
};

}  // namespace content
