#pragma once
// Lays out the packaged assets folder of a full package from the data folder:
//   settings.json, Config.txt          copied from the data folder
//   Resources/<folder>/...              every data subfolder except tables/, bundles/ and
//                                       art/, sounds/ (layouts, scenes...): the built-in resources
//   Resources/Atlas/<Name>.json + sheet, the drawn art (ArtPacker): atlases replace the lists
//   Resources/<path>.png                of data/Atlas, textures land at their resource paths
//   Resources/AudioData/<name>.wav      the sound clips, synthesised from sounds/<name>.json
//   XML/language_<id>.xml               the language tables only (checked first); the other
//                                       tables travel in the table archive alone
//   Android/                            the bundles, as BundlePacker writes them
// All sources are checked before the first file is written; a fault throws PackError.
// Files already in `outDir` are replaced, others are left alone.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/packer/ArtPacker.h"
#include "tools/packer/BundlePacker.h"

namespace packer {

struct AssetsPackResult {
  BundlePackResult bundles;
  std::size_t languageTables = 0;
  std::size_t resourceFiles = 0;  // copied and drawn
  std::size_t pictures = 0;       // SVG sources drawn
  // Listed sprites that have no picture yet, "Atlas/NewMainAtlas: name", shown as placeholders.
  std::vector<std::string> placeholders;
  std::size_t soundClips = 0;
};

class AssetsPacker {
public:
  static constexpr std::string_view kTablesFolder = "tables";
  static constexpr std::string_view kBundlesFolder = "bundles";
  static constexpr std::string_view kResourcesFolder = "Resources";
  static constexpr std::string_view kXmlFolder = "XML";
  static constexpr std::string_view kSoundsFolder = "sounds";
  static constexpr std::string_view kAudioFolder = "AudioData";

  static AssetsPackResult Pack(const std::filesystem::path& dataDir, const std::filesystem::path& outDir);
  // With the art of `dataDir` already drawn (ArtPacker::Build).
  static AssetsPackResult Pack(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
                               const ArtBuild& art);
};

}  // namespace packer
