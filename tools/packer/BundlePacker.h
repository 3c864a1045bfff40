#pragma once
// Builds the bundles of a source folder (layout in BundleSource.h) into `outDir`:
//   <name in lower case>.assetpk            the bundle (content::AssetBundleWriter)
//   <name in lower case>.assetpk.manifest   its manifest text: CRC, assets, dependencies
//   android.assetpk (+ .manifest)           the platform's manifest bundle "Android": one
//                                           asset content::BundleManifest::kManifestAsset
//                                           listing every bundle and its dependencies
//   CRC                                     the checksum list of every bundle file above
// Bundles with an "art.list" also carry those pieces of the drawn art (ArtPacker). CRCs are
// zlib's CRC-32 of the whole file. Sources are checked completely before anything is written; a fault throws PackError. Files of bundles no longer in the source are left
// alone and are not listed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

struct ArtBuild;

struct PackedBundle {
  std::string name;      // as the source spells it; "Android" for the manifest bundle
  std::string fileName;  // "pet_sample.assetpk"
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

struct BundlePackResult {
  std::vector<PackedBundle> bundles;  // sorted by name, the manifest bundle last
  std::filesystem::path checksumList;
};

class BundlePacker {
public:
  static constexpr std::string_view kPlatform = "Android";
  static constexpr std::string_view kSuffix = ".assetpk";
  static constexpr std::string_view kManifestSuffix = ".manifest";
  static constexpr std::string_view kChecksumList = "CRC";

  // The art that "art.list" files name is drawn from the data folder the sources sit in
  // (srcDir/..: data/bundles beside data/art), only when some bundle names art.
  static BundlePackResult Pack(const std::filesystem::path& srcDir, const std::filesystem::path& outDir);
  // With the art already drawn (ArtPacker::Build), so one build serves several outputs.
  static BundlePackResult Pack(const std::filesystem::path& srcDir, const std::filesystem::path& outDir,
                               const ArtBuild& art);

  // "Pet_Sample" → "pet_sample.assetpk", the name the client asks the server for.
  static std::string FileName(std::string_view bundleName);
};

}  // namespace packer
