/*
 * Turns bundle sources into bundle files, manifest texts and a checksum list. Both Pack overloads
 * meet in PackSources, which first builds everything in memory, through Build for each source and
 * BuildPlatformManifest for the platform, and only then writes; a fault while building therefore
 * leaves the output untouched. Both builders end in Finish, which serialises the bundle and takes
 * its CRC. That one value goes into the manifest text, the checksum list and the result.
 */
#include "tools/packer/BundlePacker.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

#include "base/AsciiCase.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/BundleManifest.h"
#include "content_formats/ChecksumList.h"
#include "content_formats/FormatError.h"
#include "tools/packer/ArtPacker.h"
#include "tools/packer/BundleSource.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {

namespace {

// Gives the word ManifestText prints after an asset. The switch has no default; a value outside
// the cases falls through to "Unknown".
const char* KindName(content::AssetKind kind)
{
  switch (kind) {
    case content::AssetKind::Text: return "Text";
    case content::AssetKind::Texture: return "Texture";
    case content::AssetKind::SpriteAtlas: return "SpriteAtlas";
    case content::AssetKind::AudioClip: return "AudioClip";
    case content::AssetKind::ObjectTemplate: return "ObjectTemplate";
    case content::AssetKind::Manifest: return "Manifest";
  }
  return "Unknown";
}

std::uint32_t Crc(const std::vector<std::byte>& bytes)
{
  // With a null buffer zlib returns its starting value, which an empty file keeps.
  uLong crc = crc32(0L, Z_NULL, 0);
  // crc32_z takes a size_t length, so no file is too large for one call.
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  return static_cast<std::uint32_t>(crc);
}

// A finished bundle waiting to be written. The CRC and size in `info` and the CRC inside
// `manifestText` describe `bytes`, so changing the bytes after Finish would make them stale.
struct BuiltBundle {
  PackedBundle info;
  std::vector<std::byte> bytes;
  std::string manifestText;
};

// Writes the CRC in decimal and one "- " line per entry, such as "- card_01 (Texture)". Both
// headings appear even when their list is empty.
std::string ManifestText(std::uint32_t crc,
                         const std::vector<std::pair<std::string, content::AssetKind>>& assets,
                         const std::vector<std::string>& dependencies)
{
  std::string text = "ManifestFileVersion: 1\nCRC: " + std::to_string(crc) + "\nAssets:\n";
  for (const auto& [name, kind] : assets) {
    text += "- " + name + " (" + KindName(kind) + ")\n";
  }
  text += "Dependencies:\n";
  for (const auto& dep : dependencies) {
    text += "- " + dep + "\n";
  }
  return text;
}

// The order matters: the CRC needs the serialised bytes, and the manifest text needs the CRC.
BuiltBundle Finish(std::string name, const content::AssetBundleWriter& writer,
                   const std::vector<std::pair<std::string, content::AssetKind>>& assets,
                   const std::vector<std::string>& dependencyFiles)
{
  BuiltBundle built;
  built.bytes = writer.Write();
  // Must come before the move below, which gives up `name`.
  built.info.fileName = BundlePacker::FileName(name);
  built.info.name = std::move(name);
  built.info.crc = Crc(built.bytes);
  built.info.size = built.bytes.size();
  built.manifestText = ManifestText(built.info.crc, assets, dependencyFiles);
  return built;
}

std::vector<std::byte> Bytes(std::string_view text)
{
  const auto* begin = reinterpret_cast<const std::byte*>(text.data());
  // Two pointers select the vector's range constructor, which copies the text without a closing
  // zero.
  return {begin, begin + text.size()};
}

// The drawn pieces an "art.list" names, as the bundle's assets: an atlas gives its description
// (the same text as the packaged resource) and its sheet, a texture its PNG under its last name.
void AddArt(const BundleSourceEntry& source, const ArtBuild& art, content::AssetBundleWriter& writer,
            std::vector<std::pair<std::string, content::AssetKind>>& assets)
{
  for (const std::string& path : source.art) {
    // Collected per piece, so `assets` grows only once the writer has taken the atlas and its
    // sheet.
    std::vector<std::pair<std::string, content::AssetKind>> added;
    try {
      // Atlases are looked up first, so a path that matched both kinds would give the atlas.
      if (const ArtAtlas* atlas = art.FindAtlas(path)) {
        writer.AddAsset(atlas->name, content::AssetKind::SpriteAtlas, Bytes(atlas->description.ToJson()));
        added.emplace_back(atlas->name, content::AssetKind::SpriteAtlas);
        // An atlas without a drawn sheet adds its description alone.
        if (!atlas->png.empty()) {
          // The image name up to its first ".": "sheet.png" gives "sheet". Without a "." find
          // returns npos and the whole name is kept.
          const std::string sheet = atlas->description.image.substr(0, atlas->description.image.find('.'));
          writer.AddAsset(sheet, content::AssetKind::Texture, atlas->png);
          added.emplace_back(sheet, content::AssetKind::Texture);
        }
      } else if (const ArtTexture* texture = art.FindTexture(path)) {
        // "Texture/card_01" has its last "/" at 7, so the name starts at 8: "card_01". Without a
        // "/" npos + 1 wraps to 0 and the whole path is the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        writer.AddAsset(name, content::AssetKind::Texture, texture->png);
        added.emplace_back(name, content::AssetKind::Texture);
      } else {
        throw PackError(source.artList, "no art \"" + path + "\" under data/art (Atlas/NAME for a folder " +
                                            "art/Atlas/NAME/, else the path of an SVG without .svg)");
      }
    } catch (const content::FormatError& e) {
      // Rethrown so the message starts with the list file and names the entry. The PackError
      // thrown above is not a FormatError and passes by this handler.
      throw PackError(source.artList, "\"" + path + "\": " + e.what());
    }
    assets.insert(assets.end(), added.begin(), added.end());
  }
}

// Adds the folder's files first, then the art, and lists them in the same order for the manifest
// text. The writer gets dependencies as the source spells them ("Pet_Sample"), the text gets file
// names ("pet_sample.assetpk").
BuiltBundle Build(const BundleSourceEntry& source, const ArtBuild& art)
{
  content::AssetBundleWriter writer;
  std::vector<std::string> dependencyFiles;
  for (const auto& dep : source.dependencies) {
    writer.AddDependency(dep);
    dependencyFiles.push_back(BundlePacker::FileName(dep));
  }
  std::vector<std::pair<std::string, content::AssetKind>> assets;
  for (const auto& asset : source.assets) {
    try {
      writer.AddAsset(asset.name, asset.kind, PackFiles::ReadBytes(asset.file));
    } catch (const content::FormatError& e) {
      throw PackError(asset.file, e.what());
    }
    assets.emplace_back(asset.name, asset.kind);
  }
  AddArt(source, art, writer, assets);
  return Finish(source.name, writer, assets, dependencyFiles);
}

// Uses file names for the bundles and for their dependencies. A bundle without dependencies is
// still added, with an empty list; the manifest bundle does not list itself.
BuiltBundle BuildPlatformManifest(const std::vector<BundleSourceEntry>& sources)
{
  content::BundleManifest manifest;
  for (const auto& source : sources) {
    std::vector<std::string> deps;
    for (const auto& dep : source.dependencies) {
      deps.push_back(BundlePacker::FileName(dep));
    }
    manifest.Add(BundlePacker::FileName(source.name), std::move(deps));
  }
  content::AssetBundleWriter writer;
  const auto bytes = manifest.ToBytes();
  writer.AddAsset(std::string(content::BundleManifest::kManifestAsset), content::AssetKind::Manifest, bytes);
  return Finish(std::string(BundlePacker::kPlatform), writer,
                {{std::string(content::BundleManifest::kManifestAsset), content::AssetKind::Manifest}}, {});
}

// Builds every bundle of `sources` and the platform manifest, then writes them and the list.
BundlePackResult PackSources(const std::vector<BundleSourceEntry>& sources, const std::filesystem::path& outDir,
                             const ArtBuild& art)
{
  std::vector<BuiltBundle> built;
  for (const auto& source : sources) {
    built.push_back(Build(source, art));
  }
  // Added after the sources, which keeps it last in the result.
  built.push_back(BuildPlatformManifest(sources));

  BundlePackResult result;
  content::ChecksumList checksums;
  for (const auto& bundle : built) {
    PackFiles::Write(outDir / bundle.info.fileName, bundle.bytes);
    PackFiles::Write(outDir / (bundle.info.fileName + std::string(BundlePacker::kManifestSuffix)), bundle.manifestText);
    // Only the bundle file gets a checksum entry, not its manifest text.
    checksums.Put(bundle.info.fileName, bundle.info.crc);
    result.bundles.push_back(bundle.info);
  }
  result.checksumList = outDir / std::string(BundlePacker::kChecksumList);
  // Written last, after the files it lists.
  PackFiles::Write(result.checksumList, checksums.ToString());
  return result;
}

}  // namespace

// Two names that differ only in ASCII case give one file name, which is why BundleSource::Load
// refuses such a pair.
std::string BundlePacker::FileName(std::string_view bundleName)
{
  return base::ToLowerAscii(bundleName) + std::string(kSuffix);
}

BundlePackResult BundlePacker::Pack(const std::filesystem::path& srcDir, const std::filesystem::path& outDir)
{
  const std::vector<BundleSourceEntry> sources = BundleSource::Load(srcDir);
  // Drawing is skipped when no bundle names art; AddArt then has no path to look up in the empty
  // build. Otherwise "data/bundles" leads to "data" as the folder to draw from.
  const bool needsArt =
      std::any_of(sources.begin(), sources.end(), [](const BundleSourceEntry& source) { return !source.art.empty(); });
  return PackSources(sources, outDir, needsArt ? ArtPacker::Build(srcDir.parent_path()) : ArtBuild{});
}

BundlePackResult BundlePacker::Pack(const std::filesystem::path& srcDir, const std::filesystem::path& outDir,
                                    const ArtBuild& art)
{
  // `art` must hold each path the art lists name, or AddArt throws.
  return PackSources(BundleSource::Load(srcDir), outDir, art);
}

}  // namespace packer
