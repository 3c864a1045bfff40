/*
 * Reads a folder of bundle folders into records and refuses faulty ones. Load calls ReadBundle for
 * each subfolder, which sends the two list files to ParseList and other files to ReadAsset. Only
 * when all names are known does Load check that dependencies exist, and CheckCycles that they form
 * no loop. Names are compared in lower case but stored as spelled. Art paths are checked for their
 * form alone; AddArt in the bundle packer finds out whether the art exists.
 */
#include "tools/packer/BundleSource.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "base/AsciiCase.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {

namespace {

// Ties a file name ending to an asset kind; `json` sends the file through CheckJson.
struct KindRule {
  std::string_view suffix;
  content::AssetKind kind;
  bool json;
};

// Compared exactly with everything from the first ".", so "a.json" and "a.b.txt" match no rule.
// The message in ReadAsset repeats these endings and must follow a change here.
constexpr KindRule kKinds[] = {
    {".txt", content::AssetKind::Text, false},
    {".ppm", content::AssetKind::Texture, false},
    {".atlas.json", content::AssetKind::SpriteAtlas, true},
    {".wav", content::AssetKind::AudioClip, false},
    {".template.json", content::AssetKind::ObjectTemplate, true},
};

// Compared with a lowered name, so it must stay the lower-case form of BundlePacker::kPlatform.
constexpr std::string_view kPlatformName = "android";

long LineAt(std::string_view text, std::size_t offset)
{
  offset = std::min(offset, text.size());
  return 1 + static_cast<long>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The parsed value is dropped; the bundle carries the file's own bytes.
void CheckJson(const std::filesystem::path& file)
{
  const std::string text = PackFiles::ReadText(file);
  try {
    const auto value = nlohmann::json::parse(text);
    if (!value.is_object()) {
      throw PackError(file, 1, "a JSON asset must be an object");
    }
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1, so byte 5 is offset 4. The test for 0 keeps the unsigned
    // subtraction from wrapping.
    throw PackError(file, LineAt(text, e.byte == 0 ? 0 : e.byte - 1), std::string("bad JSON: ") + e.what());
  }
}

// Splits at the first ".": "pet_a.template.json" gives "pet_a" and ".template.json". A file
// without a "." has an empty suffix, matches no rule and is refused.
BundleSourceAsset ReadAsset(const std::filesystem::path& file)
{
  const std::string fileName = file.filename().string();
  const std::size_t dot = fileName.find('.');
  const std::string name = fileName.substr(0, dot);
  const std::string_view suffix =
      dot == std::string::npos ? std::string_view() : std::string_view(fileName).substr(dot);
  const auto rule = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [&](const KindRule& r) { return r.suffix == suffix; });
  if (rule == std::end(kKinds)) {
    throw PackError(file, "unknown asset type \"" + std::string(suffix) +
                              "\" (use .txt, .ppm, .atlas.json, .wav or .template.json)");
  }
  if (!BundleSource::IsValidName(name)) {
    throw PackError(file, "asset name \"" + name + "\": use letters, digits, '_' and '-' only");
  }
  if (rule->json) {
    CheckJson(file);
  }
  return {name, rule->kind, file};
}

// Refuses a bad folder name before looking inside, then sorts each file into dependency list, art
// list, ignored or asset.
BundleSourceEntry ReadBundle(const std::filesystem::path& folder)
{
  BundleSourceEntry bundle;
  bundle.name = folder.filename().string();
  bundle.folder = folder;
  if (!BundleSource::IsValidName(bundle.name)) {
    throw PackError(folder, "bundle name \"" + bundle.name + "\": use letters, digits, '_' and '-' only");
  }
  // Such a bundle would get the same file name as the manifest bundle and the two would overwrite
  // each other.
  if (base::ToLowerAscii(bundle.name) == kPlatformName) {
    throw PackError(folder, "the name \"" + bundle.name + "\" is the platform's manifest bundle");
  }
  // Holds names without their suffix, so "Icon.txt" and "icon.ppm" clash.
  std::set<std::string> folded;
  for (const auto& file : PackFiles::FilesIn(folder)) {
    const std::string fileName = file.filename().string();
    // The two list files must be caught before ReadAsset, which knows no ".list" type.
    if (fileName == BundleSource::kDependencyFile) {
      bundle.dependencies = BundleSource::ParseDependencies(PackFiles::ReadText(file), file);
      continue;
    }
    if (fileName == BundleSource::kArtFile) {
      bundle.art = BundleSource::ParseArtList(PackFiles::ReadText(file), file);
      bundle.artList = file;
      continue;
    }
    if (fileName.starts_with(".")) {
      continue;  // editor and system files
    }
    BundleSourceAsset asset = ReadAsset(file);
    // The loader finds assets by name ignoring case.
    if (!folded.insert(base::ToLowerAscii(asset.name)).second) {
      throw PackError(file, "another file of this bundle already gives the asset \"" + asset.name + "\"");
    }
    bundle.assets.push_back(std::move(asset));
  }
  // Folders starting with "." are refused too, unlike files.
  if (!PackFiles::FoldersIn(folder).empty()) {
    throw PackError(PackFiles::FoldersIn(folder).front(), "bundles hold files only, not folders");
  }
  // Art alone is enough to make a bundle; a dependency list alone is not.
  if (bundle.assets.empty() && bundle.art.empty()) {
    throw PackError(folder, "the bundle holds no assets");
  }
  return bundle;
}

// Depth-first walk; a bundle met again while it is still on the path closes a cycle.
void CheckCycles(const std::vector<BundleSourceEntry>& bundles,
                 const std::map<std::string, std::size_t>& index)
{
  // OnPath marks bundles whose dependencies are still being walked, Done those fully walked
  // without a cycle.
  enum class Mark { None, OnPath, Done };
  std::vector<Mark> marks(bundles.size(), Mark::None);
  std::vector<std::string> path;
  // A lambda cannot name itself, so it receives itself as `self` to recurse.
  auto visit = [&](auto& self, std::size_t at) -> void {
    marks[at] = Mark::OnPath;
    path.push_back(bundles[at].name);
    for (const auto& dep : bundles[at].dependencies) {
      // at() finds each name because Load has already checked that the dependencies exist.
      const std::size_t next = index.at(base::ToLowerAscii(dep));
      if (marks[next] == Mark::OnPath) {
        // With A needing B, B needing C and C needing A, the path is A, B, C and the text "A -> B
        // -> C -> A". Bundles that merely led into the cycle stand in front. The file named is the
        // list whose entry closes it.
        std::string cycle;
        for (const auto& name : path) {
          cycle += name + " -> ";
        }
        throw PackError(bundles[at].folder / BundleSource::kDependencyFile,
                        "dependency cycle: " + cycle + dep);
      }
      // A Done bundle shared by several others is not walked again and is no cycle.
      if (marks[next] == Mark::None) {
        self(self, next);
      }
    }
    path.pop_back();
    marks[at] = Mark::Done;
  };
  // Each unvisited bundle starts a walk, since one start need not reach them all.
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    if (marks[i] == Mark::None) {
      visit(visit, i);
    }
  }
}

}  // namespace

// Neither "." nor "/" passes, so a name can be neither a path nor carry a suffix; IsArtPath builds
// on this.
bool BundleSource::IsValidName(std::string_view name)
{
  constexpr std::size_t kMaxName = 100;
  return !name.empty() && name.size() <= kMaxName && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::vector<std::string> BundleSource::ParseDependencies(std::string_view text,
                                                         const std::filesystem::path& file)
{
  return ParseList(text, file, IsValidName, "a bundle name");
}

std::vector<std::string> BundleSource::ParseArtList(std::string_view text, const std::filesystem::path& file)
{
  return ParseList(text, file, IsArtPath, "an art path (NAME/NAME..., e.g. Atlas/NewMainAtlas)");
}

// Checks the pieces between slashes one by one: "Atlas/New" is tested as 0 to 5, then 6 to 9, the
// end. An empty piece is not a valid name, so "", "/a", "a/" and "a//b" all fail.
bool BundleSource::IsArtPath(std::string_view path)
{
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (!IsValidName(path.substr(start, end - start))) {
      return false;
    }
    if (end == path.size()) {
      return true;
    }
    start = end + 1;
  }
}

// Shared by both list files, which differ only in the `valid` rule and the words for errors.
std::vector<std::string> BundleSource::ParseList(std::string_view text, const std::filesystem::path& file,
                                                 bool (*valid)(std::string_view), const char* what)
{
  std::vector<std::string> names;
  std::set<std::string> folded;
  long line = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Counted before any skip, so blank and comment lines keep the reported number right.
    ++line;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // The last line may lack a line end; `start` then becomes size + 1 and ends the loop.
      end = text.size();
    }
    std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    // Counting "\r" as blank lets files with Windows line ends through.
    const auto first = entry.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || entry[first] == '#') {
      continue;
    }
    // In "  Pet \r" the first kept character is at 2 and the last at 4, so the length is 4 + 1 - 2
    // = 3: "Pet". A "#" after a name is not cut off and makes the entry invalid.
    entry = entry.substr(first, entry.find_last_not_of(" \t\r") + 1 - first);
    if (!valid(entry)) {
      throw PackError(file, line, "\"" + std::string(entry.substr(0, 100)) + "\" is not " + what);
    }
    // Lowered first, so "Pet" and "pet" count as the same entry.
    if (!folded.insert(base::ToLowerAscii(entry)).second) {
      throw PackError(file, line, "\"" + std::string(entry) + "\" is listed twice");
    }
    names.emplace_back(entry);
  }
  return names;
}

std::vector<BundleSourceEntry> BundleSource::Load(const std::filesystem::path& folder)
{
  std::vector<BundleSourceEntry> bundles;
  std::map<std::string, std::size_t> index;  // folded name → bundle
  for (const auto& sub : PackFiles::FoldersIn(folder)) {
    if (sub.filename().string().starts_with(".")) {
      continue;
    }
    BundleSourceEntry bundle = ReadBundle(sub);
    // Bundle files are lower case, so two names that differ in case would be one file.
    if (!index.emplace(base::ToLowerAscii(bundle.name), bundles.size()).second) {
      throw PackError(sub, "another bundle folder has the same name ignoring case");
    }
    // Lands at the position the index has just recorded, so nothing may be added in between.
    bundles.push_back(std::move(bundle));
  }
  // A second pass, because a dependency may name a bundle that sorts later.
  for (const auto& bundle : bundles) {
    for (const auto& dep : bundle.dependencies) {
      const auto it = index.find(base::ToLowerAscii(dep));
      if (it == index.end()) {
        throw PackError(bundle.folder / kDependencyFile, "the bundle \"" + dep + "\" does not exist");
      }
      // Looked up through the index, so a bundle "Pet" that lists "pet" is caught as well.
      if (bundles[it->second].name == bundle.name) {
        throw PackError(bundle.folder / kDependencyFile, "a bundle cannot depend on itself");
      }
    }
  }
  CheckCycles(bundles, index);
  return bundles;
}

}  // namespace packer
