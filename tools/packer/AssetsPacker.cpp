/*
 * Works in two passes over the data folder. The first only reads: it lists and loads the language
 * tables, loads the bundle sources and sound recipes, and looks for the top files, throwing at a
 * fault. The second copies, draws out and synthesises into the output folder, reusing the language
 * file list and the parsed recipes of the first. The shorter Pack draws the art and hands it to
 * the longer one, which passes that same build to the resources and the bundles.
 */
#include "tools/packer/AssetsPacker.h"

#include <system_error>
#include <vector>

#include "tools/packer/BundleSource.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/SoundRecipe.h"
#include "tools/packer/SoundSynthesizer.h"
#include "tools/packer/TableSource.h"

namespace packer {

namespace {

// Drives both the check and the copy, so a name added here becomes a required file.
constexpr std::string_view kTopFiles[] = {"settings.json", "Config.txt"};

// Keeps the layout below `from`: with `from` data/layouts, data/layouts/ui/a.json lands at
// `to`/ui/a.json. Folders without files are not created.
std::size_t CopyTree(const std::filesystem::path& from, const std::filesystem::path& to)
{
  std::size_t count = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(from, ec);
  if (ec) {
    throw PackError(from, "cannot list the folder: " + ec.message());
  }
  for (const auto& entry : it) {
    if (entry.is_regular_file()) {
      PackFiles::Copy(entry.path(), to / std::filesystem::relative(entry.path(), from));
      ++count;
    }
  }
  return count;
}

}  // namespace

AssetsPackResult AssetsPacker::Pack(const std::filesystem::path& dataDir, const std::filesystem::path& outDir)
{
  // Drawn before anything is written, like every other check.
  return Pack(dataDir, outDir, ArtPacker::Build(dataDir));
}

AssetsPackResult AssetsPacker::Pack(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
                                    const ArtBuild& art)
{
  const auto tablesDir = dataDir / std::string(kTablesFolder);
  const auto bundlesDir = dataDir / std::string(kBundlesFolder);
  // Check first, so a bad source leaves the previous layout whole.
  const auto languageFiles = TableSource::LanguageFiles(tablesDir);
  if (languageFiles.empty()) {
    throw PackError(tablesDir, "no language table (language_<id>.xml)");
  }
  // Loaded only for its errors; the file itself is copied unchanged later.
  for (const auto& file : languageFiles) {
    TableSource::LoadFile(file);
  }
  // The result is dropped: BundlePacker::Pack loads the sources again when it builds.
  BundleSource::Load(bundlesDir);
  std::vector<SoundRecipe> sounds;
  // The sounds folder is optional; without it the clip count stays 0.
  if (const auto soundsDir = dataDir / std::string(kSoundsFolder); std::filesystem::is_directory(soundsDir)) {
    for (const auto& file : PackFiles::FilesIn(soundsDir)) {
      if (file.extension() == ".json") {
        sounds.push_back(SoundRecipe::Load(file));
      } else if (!file.filename().string().starts_with(".")) {
        throw PackError(file, "a sound source is a .json recipe");
      }
    }
  }
  for (std::string_view name : kTopFiles) {
    if (!std::filesystem::is_regular_file(dataDir / std::string(name))) {
      throw PackError(dataDir / std::string(name), "missing");
    }
  }

  AssetsPackResult result;
  for (std::string_view name : kTopFiles) {
    PackFiles::Copy(dataDir / std::string(name), outDir / std::string(name));
  }
  for (const auto& folder : PackFiles::FoldersIn(dataDir)) {
    const std::string name = folder.filename().string();
    // These folders have their own route into the output, so a plain copy would ship raw sources.
    if (name == kTablesFolder || name == kBundlesFolder || name == ArtPacker::kArtFolder || name == kSoundsFolder ||
        name.starts_with(".")) {
      continue;
    }
    result.resourceFiles += CopyTree(folder, outDir / std::string(kResourcesFolder) / name);
  }
  // After the copy: a drawn atlas replaces its list from data/Atlas.
  result.resourceFiles += ArtPacker::Write(art, outDir / std::string(kResourcesFolder));
  result.pictures = art.pictures;
  for (const ArtAtlas& atlas : art.atlases) {
    for (const std::string& name : atlas.placeholders) {
      result.placeholders.push_back(atlas.resourcePath + ": " + name);
    }
  }
  for (const auto& sound : sounds) {
    PackFiles::Write(outDir / std::string(kResourcesFolder) / std::string(kAudioFolder) / (sound.name + ".wav"),
                     SoundSynthesizer::Wav(sound));
  }
  result.soundClips = sounds.size();
  for (const auto& file : languageFiles) {
    // Only the file name is kept, so the tables lie directly in the XML folder.
    PackFiles::Copy(file, outDir / std::string(kXmlFolder) / file.filename());
  }
  result.languageTables = languageFiles.size();
  result.bundles = BundlePacker::Pack(bundlesDir, outDir / std::string(BundlePacker::kPlatform), art);
  return result;
}

}  // namespace packer
