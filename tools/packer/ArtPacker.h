#pragma once
// Rasterises the art of a data folder: every picture is an SVG source under data/art, drawn
// here with librsvg into the PNG images the client shows.
//   art/Atlas/<Name>/<sprite>.svg   the sprites of the atlas "Atlas/<Name>", packed on one
//                                    sheet "<Name>_sheet.png" with the description
//                                    "Atlas/<Name>.json" (format: content_formats/AtlasDescription.h)
//   art/<path>.svg                   any other picture: the texture "<path>" as "<path>.png"
//                                    ("Texture/card_01", "Sprite/label_01"), at the SVG's own size
// data/Atlas/<Name>.json, when it exists, is the atlas's list: its sprites come first, in its
// order, drawn at its sizes (the SVG fitted into them) with its borders; a listed sprite without
// an SVG stays a size-only placeholder (named in `placeholders`); SVGs it does not list follow
// in name order at their own size. Names are letters, digits, "_" and "-"; a file that is not
// an SVG (other than notes: *.md, dot files) stops the build. Build() reads and draws
// everything in memory and throws PackError naming the file at the first fault, so a bad
// source leaves every output as it was; Write() then writes the files.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/AtlasDescription.h"

namespace packer {

struct ArtAtlas {
  std::string name;                        // "NewMainAtlas"
  std::string resourcePath;                // "Atlas/NewMainAtlas"
  content::AtlasDescription description;   // with the image, its size and each drawn sprite's place
  std::vector<std::byte> png;              // the sheet; empty when no sprite is drawn
  std::vector<std::string> placeholders;   // listed sprites without an SVG, in list order
};

struct ArtTexture {
  std::string resourcePath;  // "Texture/card_01"
  int width = 0;
  int height = 0;
  std::vector<std::byte> png;
};

struct ArtBuild {
  std::vector<ArtAtlas> atlases;     // by name
  std::vector<ArtTexture> textures;  // by resource path
  std::size_t pictures = 0;          // SVG sources drawn

  const ArtAtlas* FindAtlas(std::string_view resourcePath) const;
  const ArtTexture* FindTexture(std::string_view resourcePath) const;
};

class ArtPacker {
public:
  static constexpr std::string_view kArtFolder = "art";
  static constexpr std::string_view kAtlasFolder = "Atlas";
  static constexpr std::string_view kSheetSuffix = "_sheet.png";
  static constexpr int kPadding = 2;
  static constexpr int kMaxSheetSide = 4096;

  // The art of `dataDir`/art with the lists of `dataDir`/Atlas; an empty build without art.
  static ArtBuild Build(const std::filesystem::path& dataDir);
  // Writes every atlas (description and sheet) and texture under `resourcesDir`, replacing
  // files of the same names; returns the number of files written.
  static std::size_t Write(const ArtBuild& art, const std::filesystem::path& resourcesDir);
};

}  // namespace packer
