#pragma once
// The bundle sources of a folder: each subfolder is one bundle, named by the folder
// ("Pet_Sample"). Each file in it is one asset, named by the file name up to its first "."
// and typed by the rest:
//   .txt → Text, .ppm → Texture, .atlas.json → SpriteAtlas, .wav → AudioClip,
//   .template.json → ObjectTemplate.
// The optional file "deps.list" names the bundles this one needs, one a line; blank lines and
// lines starting with "#" are skipped. The optional file "art.list" names, the same way, pieces
// of the drawn art the bundle carries (ArtPacker: "Atlas/NewMainAtlas", "Texture/card_01"); the
// bundle packer adds them, rasterised, as assets. Everything is checked here: names, asset types, JSON
// assets, dependencies that exist and form no cycle (the loader would wait for ever). The
// first fault throws PackError naming the file (and line). Bundles come back sorted by
// name, assets by file name; nothing is read beyond the names and the JSON checks.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/BundleAsset.h"

namespace packer {

struct BundleSourceAsset {
  std::string name;
  content::AssetKind kind = content::AssetKind::Text;
  std::filesystem::path file;
};

struct BundleSourceEntry {
  std::string name;
  std::filesystem::path folder;
  std::vector<std::string> dependencies;  // bundle names as their folders spell them
  std::vector<BundleSourceAsset> assets;
  std::vector<std::string> art;   // art resource paths from "art.list", in order
  std::filesystem::path artList;  // that file, for errors; empty without one
};

class BundleSource {
public:
  static constexpr std::string_view kDependencyFile = "deps.list";
  static constexpr std::string_view kArtFile = "art.list";

  static std::vector<BundleSourceEntry> Load(const std::filesystem::path& folder);

  // The dependency names of a "deps.list" text, in order; `file` names it in errors.
  // Throws PackError for a name the bundle names rule refuses or a name listed twice.
  static std::vector<std::string> ParseDependencies(std::string_view text, const std::filesystem::path& file);

  // A bundle or asset name: ASCII letters, digits, "_" and "-", 1 to 100 of them (it becomes
  // a lower-case file name, a list field and a URL part).
  static bool IsValidName(std::string_view name);

  // The art paths of an "art.list" text, as ParseDependencies reads its names.
  static std::vector<std::string> ParseArtList(std::string_view text, const std::filesystem::path& file);
  // Valid names joined by "/".
  static bool IsArtPath(std::string_view path);

private:
  static std::vector<std::string> ParseList(std::string_view text, const std::filesystem::path& file,
                                            bool (*valid)(std::string_view), const char* what);
};

}  // namespace packer
