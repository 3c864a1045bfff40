/*
 * Turns a tree of SVG sources into atlas sheets with their descriptions and into single PNG
 * textures. Build() first walks the tree with Scan(), then refuses textures whose resource paths
 * clash with an atlas, and only then loads and draws the pictures. BuildAtlas() joins an atlas's
 * JSON list, its SVGs and its border file into one sprite list before the sheet is laid out. The
 * finished ArtBuild stays in memory until the caller hands it to Write().
 */
#include "tools/packer/ArtPacker.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"
#include "tools/packer/BundleSource.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/RasterImage.h"
#include "tools/packer/ShelfPacker.h"
#include "tools/packer/SvgPicture.h"

namespace packer {

namespace {

constexpr std::string_view kSvgSuffix = ".svg";
constexpr std::string_view kNotesSuffix = ".md";

// Sprite names and path parts: they become resource paths, file names and JSON texts, under
// the same rule as bundle and asset names.
bool IsArtName(std::string_view name) { return BundleSource::IsValidName(name); }

// `svgs` may stay empty: such a folder still makes an atlas, and its listed sprites are then
// placeholders.
struct AtlasSource {
  std::string name;
  std::filesystem::path folder;
  std::vector<std::filesystem::path> svgs;  // by name
  std::filesystem::path borders;            // its borders.list, or empty
};

struct TextureSource {
  std::string resourcePath;
  std::filesystem::path file;
};

struct ArtSources {
  std::vector<AtlasSource> atlases;
  std::vector<TextureSource> textures;
};

std::string Join(const std::vector<std::string>& parts)
{
  std::string path;
  for (const std::string& part : parts) {
    path += (path.empty() ? "" : "/") + part;
  }
  return path;
}

// Only folders directly under art/Atlas count: {"Atlas", "Main"} is one, {"Atlas"} and {"Atlas",
// "Main", "Sub"} are not.
bool IsAtlasFolder(const std::vector<std::string>& parts)
{
  return parts.size() == 2 && parts[0] == ArtPacker::kAtlasFolder;
}

// `parts` is the path from the art folder down to `folder`, empty at the top; each name pushed is
// popped again, so the caller gets it back unchanged. Files come before subfolders, which keeps
// out.atlases.back() the entry of this folder while its files are added.
void Scan(const std::filesystem::path& folder, std::vector<std::string>& parts, ArtSources& out)
{
  if (IsAtlasFolder(parts)) {
    out.atlases.push_back({parts[1], folder, {}, {}});
  }
  for (const auto& file : PackFiles::FilesIn(folder)) {
    const std::string name = file.filename().string();
    // Skipped ahead of the other checks, so notes may lie in an atlas folder too and their names
    // need not fit the naming rule.
    if (name.starts_with(".") || name.ends_with(kNotesSuffix)) {
      continue;
    }
    if (IsAtlasFolder(parts) && name == ArtPacker::kBorderFile) {
      out.atlases.back().borders = file;
      continue;
    }
    if (!name.ends_with(kSvgSuffix)) {
      throw PackError(file, "the art holds SVG sources only (and notes, *.md): every picture is drawn from text");
    }
    const std::string stem = name.substr(0, name.size() - kSvgSuffix.size());
    if (!IsArtName(stem)) {
      throw PackError(file, "picture name \"" + stem + "\": use letters, digits, '_' and '-' only");
    }
    if (IsAtlasFolder(parts)) {
      out.atlases.back().svgs.push_back(file);
    } else {
      parts.push_back(stem);
      out.textures.push_back({Join(parts), file});
      parts.pop_back();
    }
  }
  for (const auto& sub : PackFiles::FoldersIn(folder)) {
    const std::string name = sub.filename().string();
    if (name.starts_with(".")) {
      continue;
    }
    // One level further down is no atlas folder any more, so the pictures there would turn into
    // textures such as "Atlas/Main/Sub/card".
    if (IsAtlasFolder(parts)) {
      throw PackError(sub, "an atlas folder holds the SVG files of its sprites only, no folders");
    }
    if (!IsArtName(name)) {
      throw PackError(sub, "folder name \"" + name + "\": use letters, digits, '_' and '-' only");
    }
    parts.push_back(name);
    Scan(sub, parts, out);
    parts.pop_back();
  }
}

// Several people add entries to a list at once, so a merge can leave a sprite listed twice.
// The same size twice is one sprite (a border given by either is kept, a warning names it);
// two sizes, or two different borders, are a real disagreement and stop the build.
nlohmann::json MergeRepeats(nlohmann::json list, const std::filesystem::path& file,
                            std::vector<std::string>& warnings)
{
  if (!list.is_object() || !list.contains("sprites") || !list["sprites"].is_array()) {
    return list;  // the format's own check names the fault
  }
  nlohmann::json kept = nlohmann::json::array();
  // From a name to its index in `kept`; an index stays good when push_back moves the elements, a
  // pointer would not.
  std::map<std::string, std::size_t> first;
  for (auto& entry : list["sprites"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      kept.push_back(std::move(entry));
      continue;
    }
    const std::string name = entry["name"].get<std::string>();
    const auto seen = first.find(name);
    if (seen == first.end()) {
      first.emplace(name, kept.size());
      kept.push_back(std::move(entry));
      continue;
    }
    nlohmann::json& earlier = kept[seen->second];
    // Sizes are compared as JSON text: a missing width reads "null" and differs from a written 0,
    // as 10 does from 10.0.
    auto size = [](const nlohmann::json& e) {
      return e.value("width", nlohmann::json()).dump() + " x " + e.value("height", nlohmann::json()).dump();
    };
    if (size(earlier) != size(entry)) {
      throw PackError(file, "\"" + name + "\" is listed twice with different sizes (" + size(earlier) + " and " +
                                size(entry) + "); keep one");
    }
    if (entry.contains("border")) {
      if (earlier.contains("border") && earlier["border"] != entry["border"]) {
        throw PackError(file, "\"" + name + "\" is listed twice with different borders; keep one");
      }
      earlier["border"] = entry["border"];
    }
    warnings.push_back(file.string() + ": \"" + name + "\" is listed twice with the same size; drawn once");
  }
  list["sprites"] = std::move(kept);
  return list;
}

// Without a list file the description is empty, so every picture of the atlas counts as unlisted.
// Text that is not JSON skips the merging and reaches Parse() unchanged.
content::AtlasDescription ReadList(const std::filesystem::path& file, std::vector<std::string>& warnings)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return {};
  }
  std::string text = PackFiles::ReadText(file);
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    text = MergeRepeats(json, file, warnings).dump();
  }
  try {
    return content::AtlasDescription::Parse(text, file.string());
  } catch (const content::FormatError& e) {
    throw PackError(e.what());
  }
}

// Fills `sprites` and `drawn` index for index: listed sprites in list order, then the other
// pictures in the map's name order. Borders come next, as they are checked against the final
// sizes; then the sprites with a picture are placed and rendered. `pictures` is a running total
// over the atlases.
ArtAtlas BuildAtlas(const AtlasSource& source, const std::filesystem::path& dataDir, std::size_t& pictures)
{
  ArtAtlas atlas;
  atlas.name = source.name;
  atlas.resourcePath = std::string(ArtPacker::kAtlasFolder) + "/" + source.name;
  const content::AtlasDescription list =
      ReadList(dataDir / std::string(ArtPacker::kAtlasFolder) / (source.name + ".json"), atlas.warnings);

  // `drawn` points into this map, so its entries must stay until the sheet is rendered.
  std::map<std::string, SvgPicture, std::less<>> svgs;
  for (const auto& file : source.svgs) {
    const std::string name = file.stem().string();
    svgs.emplace(name, SvgPicture::Load(file));
  }
  pictures += svgs.size();

  std::vector<content::AtlasSprite> sprites;
  std::vector<const SvgPicture*> drawn;  // beside `sprites`; nullptr for a placeholder
  std::set<std::string, std::less<>> listed;
  for (const content::AtlasSprite& entry : list.sprites) {
    content::AtlasSprite sprite = entry;
    // A place given in the list is dropped: drawn sprites get a new one from the layout,
    // placeholders keep none.
    sprite.placed = false;
    sprite.x = sprite.y = 0;
    listed.insert(sprite.name);
    const auto svg = svgs.find(sprite.name);
    if (svg == svgs.end()) {
      atlas.placeholders.push_back(sprite.name);
      drawn.push_back(nullptr);
    } else {
      // A listed size of 0 means "its picture's size", as it does for a widget.
      sprite.width = sprite.width > 0 ? sprite.width : svg->second.Width();
      // Each side falls back on its own: a listed 0 x 40 with a 64 x 64 picture becomes 64 x 40.
      sprite.height = sprite.height > 0 ? sprite.height : svg->second.Height();
      drawn.push_back(&svg->second);
    }
    sprites.push_back(std::move(sprite));
  }
  for (const auto& [name, svg] : svgs) {
    if (!listed.contains(name)) {
      content::AtlasSprite sprite;
      sprite.name = name;
      sprite.width = svg.Width();
      sprite.height = svg.Height();
      sprites.push_back(std::move(sprite));
      drawn.push_back(&svg);
    }
  }

  if (!source.borders.empty()) {
    for (const ArtBorder& entry : ArtPacker::ParseBorders(PackFiles::ReadText(source.borders), source.borders)) {
      const auto it = std::find_if(sprites.begin(), sprites.end(),
                                   [&](const content::AtlasSprite& sprite) { return sprite.name == entry.name; });
      // The distance from begin() is the sprite's index in `drawn` as well; a placeholder is
      // refused just like an unknown name.
      if (it == sprites.end() || drawn[static_cast<std::size_t>(it - sprites.begin())] == nullptr) {
        throw PackError(source.borders, entry.line, "no picture \"" + entry.name + "\" in this atlas");
      }
      // Opposite borders may meet but not overlap: 8 + 8 fits a sprite 16 wide, 8 + 9 does not.
      if (entry.border.left + entry.border.right > it->width || entry.border.top + entry.border.bottom > it->height) {
        throw PackError(source.borders, entry.line,
                        "the border of \"" + entry.name + "\" is wider or taller than the sprite (" +
                            std::to_string(it->width) + " x " + std::to_string(it->height) + ")");
      }
      // Replaces a border that came from the atlas's list.
      it->border = entry.border;
    }
  }

  std::vector<ShelfSize> sizes;
  std::vector<std::size_t> placedIndex;
  // Only drawn sprites are packed, so layout indices differ from sprite indices: with pictures for
  // the first and third of three sprites, placedIndex is {0, 2} and layout.places[1] belongs to
  // sprite 2.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (drawn[i] != nullptr) {
      sizes.push_back({sprites[i].width, sprites[i].height});
      placedIndex.push_back(i);
    }
  }
  atlas.description.sprites = std::move(sprites);
  // With nothing drawn, `png` stays empty, which tells Write() to write the description alone.
  if (sizes.empty()) {
    return atlas;
  }
  ShelfLayout layout;
  try {
    layout = ShelfPacker::Pack(sizes, ArtPacker::kPadding, ArtPacker::kMaxSheetSide);
  } catch (const PackError& e) {
    // Pack() is given sizes and limits only, so the folder is added here to tell which atlas
    // failed.
    throw PackError(source.folder, e.what());
  }
  RasterImage sheet(layout.width, layout.height);
  for (std::size_t k = 0; k < placedIndex.size(); ++k) {
    content::AtlasSprite& sprite = atlas.description.sprites[placedIndex[k]];
    sprite.placed = true;
    sprite.x = layout.places[k].x;
    sprite.y = layout.places[k].y;
    drawn[placedIndex[k]]->Render(sheet, sprite.x, sprite.y, sprite.width, sprite.height);
  }
  // A bare file name: Write() puts the sheet in the same folder as the description.
  atlas.description.image = source.name + std::string(ArtPacker::kSheetSuffix);
  atlas.description.imageWidth = layout.width;
  atlas.description.imageHeight = layout.height;
  atlas.png = sheet.EncodePng();
  return atlas;
}

// The image takes the SVG's own size, so the picture is not scaled, as a listed atlas sprite may
// be.
ArtTexture BuildTexture(const TextureSource& source)
{
  const SvgPicture svg = SvgPicture::Load(source.file);
  RasterImage image(svg.Width(), svg.Height());
  svg.Render(image, 0, 0, svg.Width(), svg.Height());
  return {source.resourcePath, svg.Width(), svg.Height(), image.EncodePng()};
}

}  // namespace

std::vector<ArtBorder> ArtPacker::ParseBorders(std::string_view text, const std::filesystem::path& file)
{
  std::vector<ArtBorder> borders;
  std::set<std::string, std::less<>> names;
  long line = 0;
  // A last row without a line break sets `start` to size + 1, which ends the loop. A text that
  // ends in a break gives one more row, an empty one, which is skipped.
  for (std::size_t start = 0; start <= text.size();) {
    ++line;
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view row = text.substr(start, end - start);
    start = end + 1;
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < row.size();) {
      // '\r' counts as a blank, so files with Windows line ends read the same.
      const std::size_t from = row.find_first_not_of(" \t\r", at);
      if (from == std::string_view::npos) {
        break;
      }
      const std::size_t to = std::min(row.find_first_of(" \t\r", from), row.size());
      fields.push_back(row.substr(from, to - from));
      at = to;
    }
    // '#' opens a comment only at the start of a row: "card 4 4 4 4 # note" has seven fields and
    // is refused below.
    if (fields.empty() || fields[0].starts_with("#")) {
      continue;
    }
    const char* form = "a line is a sprite name and four whole numbers from 0 to 65536: left top right bottom";
    if (fields.size() != 5 || !IsArtName(fields[0])) {
      throw PackError(file, line, form);
    }
    int sides[4] = {};
    for (int i = 0; i < 4; ++i) {
      const auto value = base::ParseDecimal<int>(fields[static_cast<std::size_t>(i) + 1]);
      if (!value || *value < 0 || *value > content::AtlasDescription::kMaxSize) {
        throw PackError(file, line, form);
      }
      sides[i] = *value;
    }
    if (!names.insert(std::string(fields[0])).second) {
      throw PackError(file, line, "\"" + std::string(fields[0]) + "\" is given twice");
    }
    // The row number goes along so that BuildAtlas() can name the line when a border does not fit
    // its sprite.
    borders.push_back({std::string(fields[0]), {sides[0], sides[1], sides[2], sides[3]}, line});
  }
  return borders;
}

// Gives nullptr when no path matches. The pointer leads into `atlases`, so it holds only while
// that vector is unchanged.
const ArtAtlas* ArtBuild::FindAtlas(std::string_view resourcePath) const
{
  const auto it = std::find_if(atlases.begin(), atlases.end(),
                               [&](const ArtAtlas& atlas) { return atlas.resourcePath == resourcePath; });
  return it == atlases.end() ? nullptr : &*it;
}

const ArtTexture* ArtBuild::FindTexture(std::string_view resourcePath) const
{
  const auto it = std::find_if(textures.begin(), textures.end(),
                               [&](const ArtTexture& texture) { return texture.resourcePath == resourcePath; });
  return it == textures.end() ? nullptr : &*it;
}

ArtBuild ArtPacker::Build(const std::filesystem::path& dataDir)
{
  ArtBuild build;
  const auto artDir = dataDir / std::string(kArtFolder);
  std::error_code error;
  if (!std::filesystem::is_directory(artDir, error)) {
    return build;
  }
  ArtSources sources;
  std::vector<std::string> parts;
  Scan(artDir, parts, sources);

  // The atlas "Main" takes up "Atlas/Main" and "Atlas/Main_sheet". An SVG lying directly in
  // art/Atlas is a texture, so without this check art/Atlas/Main_sheet.svg would be written over
  // the sheet of "Main".
  std::set<std::string, std::less<>> atlasOutputs;
  for (const AtlasSource& source : sources.atlases) {
    atlasOutputs.insert(std::string(kAtlasFolder) + "/" + source.name);
    atlasOutputs.insert(std::string(kAtlasFolder) + "/" + source.name + "_sheet");
  }
  for (const TextureSource& source : sources.textures) {
    if (atlasOutputs.contains(source.resourcePath)) {
      throw PackError(source.file, "the texture " + source.resourcePath + " would overwrite a file of an atlas");
    }
  }
  for (const AtlasSource& source : sources.atlases) {
    build.atlases.push_back(BuildAtlas(source, dataDir, build.pictures));
  }
  for (const TextureSource& source : sources.textures) {
    build.textures.push_back(BuildTexture(source));
    ++build.pictures;
  }
  return build;
}

// An atlas counts as two files with a sheet and one without: one of each and two textures return
// 5.
std::size_t ArtPacker::Write(const ArtBuild& art, const std::filesystem::path& resourcesDir)
{
  std::size_t files = 0;
  for (const ArtAtlas& atlas : art.atlases) {
    const auto folder = resourcesDir / std::string(kAtlasFolder);
    PackFiles::Write(folder / (atlas.name + ".json"), atlas.description.ToJson());
    ++files;
    if (!atlas.png.empty()) {
      PackFiles::Write(folder / atlas.description.image, atlas.png);
      ++files;
    }
  }
  for (const ArtTexture& texture : art.textures) {
    PackFiles::Write(resourcesDir / (texture.resourcePath + ".png"), texture.png);
    ++files;
  }
  return files;
}

}  // namespace packer
