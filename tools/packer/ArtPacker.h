#pragma once
// Rasterises the art of a data folder: every picture is an SVG source under data/art, drawn
// here with librsvg into the PNG images the client shows.
//   art/Atlas/<Name>/<sprite>.svg   the sprites of the atlas "Atlas/<Name>", packed on one
//                                    sheet "<Name>_sheet.png" with the description
//                                    "Atlas/<Name>.json" (format: content_formats/AtlasDescription.h)
//   art/Atlas/<Name>/borders.list    optional: the slicing of its pictures, one a line:
//                                    "name left top right bottom" (pixels; "#" starts a comment)
//   art/<path>.svg                   any other picture: the texture "<path>" as "<path>.png"
//                                    ("Texture/card_01", "Sprite/label_01"), at the SVG's own size
// data/Atlas/<Name>.json, when it exists, is the atlas's list: its sprites come first, in its
// order, drawn at its sizes (the SVG fitted into them, aspect kept); a listed sprite without an
// SVG stays a size-only placeholder (named in `placeholders`); SVGs it does not list follow in
// name order at their own size. A sprite the list names twice with one size (what merges of the
// list leave) is drawn once, with a warning; with two sizes it is a fault. A border belongs to
// the picture: borders.list gives it, else the list's entry does. Names are letters, digits,
// "_" and "-"; a file that is not an SVG (other than notes, *.md, dot files, and an atlas's
// borders.list) stops the build. Build() reads and draws everything in memory and throws
// PackError naming the file at the first fault, so a bad source leaves every output as it was;
// Write() then writes the files.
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
  std::vector<std::string> warnings;       // sprites the list names twice with the same size
};

struct ArtTexture {
  std::string resourcePath;  // "Texture/card_01"
  int width = 0;
  int height = 0;
  std::vector<std::byte> png;
};

struct ArtBorder {
  std::string name;
  content::AtlasBorder border;
  long line = 0;  // in its borders.list, for errors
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
  static constexpr std::string_view kBorderFile = "borders.list";
  static constexpr int kPadding = 2;
  static constexpr int kMaxSheetSide = 4096;

  // The art of `dataDir`/art with the lists of `dataDir`/Atlas; an empty build without art.
  static ArtBuild Build(const std::filesystem::path& dataDir);
  // The lines of a borders.list text; `file` names it in errors. Throws PackError naming the
  // line for a line that is not a name and four whole numbers from 0 to 65536, or a name
  // given twice.
  static std::vector<ArtBorder> ParseBorders(std::string_view text, const std::filesystem::path& file);
  // Writes every atlas (description and sheet) and texture under `resourcesDir`, replacing
  // files of the same names; returns the number of files written.
  static std::size_t Write(const ArtBuild& art, const std::filesystem::path& resourcesDir);
};

}  // namespace packer
