// lumo-pack: packs the content sources of data/ into what the content server and a full
// package ship: the table archive, the bundles, the packaged assets folder.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "tools/packer/ArtPacker.h"
#include "tools/packer/AssetsPacker.h"
#include "tools/packer/BundlePacker.h"
#include "tools/packer/PackError.h"
#include "tools/packer/SampleContent.h"
#include "tools/packer/TablePacker.h"

namespace {

// Shared by the assets and sample commands. The count goes to standard output and the warnings to
// standard error, so redirecting the output keeps the results apart from the complaints.
// Placeholders and warnings are only printed; neither changes the exit status.
void PrintArt(const packer::AssetsPackResult& result)
{
  std::cout << "pictures drawn " << result.pictures << '\n';
  for (const auto& name : result.placeholders) {
    std::cerr << "warning: no picture yet (a placeholder is drawn): " << name << '\n';
  }
  for (const auto& warning : result.warnings) {
    std::cerr << "warning: " << warning << '\n';
  }
}

// Serves the bundles command directly and the assets command through the bundle result nested in
// its own result.
void PrintBundles(const packer::BundlePackResult& result)
{
  for (const auto& bundle : result.bundles) {
    std::cout << "bundle " << bundle.fileName << " " << bundle.size << " bytes, crc " << bundle.crc << '\n';
  }
  std::cout << "checksum list " << result.checksumList.string() << '\n';
}

}  // namespace

// Each subcommand binds its options to locals of its own, Parse fills them, and the one branch
// whose subcommand was parsed does the work. The status is 0 on success, 1 when packing throws,
// and kUsageError when the command line is wrong.
int main(int argc, char** argv)
{
  CLI::App cli("lumo-pack: packs the sample content (tables, bundles, packaged assets) and publishes it",
               "lumo-pack");
  // Exactly one subcommand must be named. The chain of branches below relies on this: it has no
  // final else, so a subcommand added without a branch would do nothing and still return 0.
  cli.require_subcommand(1);

  std::filesystem::path tablesSrc;
  std::filesystem::path tablesOut;
  std::string tableId;
  auto* tables =
      cli.add_subcommand("tables", "Write the table archive ID.zip and the table version file Version");
  tables->add_option("--src", tablesSrc, "Folder of table documents (*.xml)")->required();
  tables->add_option("--id", tableId, "Table version id (letters, digits, '.', '_', '-')")->required();
  tables->add_option("--out", tablesOut, "Output folder")->required();

  std::filesystem::path bundlesSrc;
  std::filesystem::path bundlesOut;
  auto* bundles =
      cli.add_subcommand("bundles", "Build NAME.assetpk bundles, their manifests, Android and CRC");
  bundles->add_option("--src", bundlesSrc, "Folder with one subfolder per bundle")->required();
  bundles->add_option("--out", bundlesOut, "Output folder")->required();

  // The default is compiled in. It has to be assigned before capture_default_str runs, because
  // that call copies the value of the moment into the help text.
  std::filesystem::path dataDir = LUMO_DATA_DIR;
  std::filesystem::path assetsOut;
  auto* assets = cli.add_subcommand("assets", "Lay out a full package's packaged assets folder");
  assets->add_option("--data", dataDir, "Data folder (settings, tables, bundles, resources)")
      ->capture_default_str();
  assets->add_option("--out", assetsOut, "Output folder")->required();

  std::filesystem::path artData = LUMO_DATA_DIR;
  std::filesystem::path artOut;
  auto* art = cli.add_subcommand("art", "Draw the art of data/art (atlases and textures) into a resources folder");
  art->add_option("--data", artData, "Data folder (art/ and the atlas lists of Atlas/)")->capture_default_str();
  art->add_option("--out", artOut, "Output folder (Atlas/NAME.json, Atlas/NAME_sheet.png, PATH.png)")->required();

  std::filesystem::path sampleData = LUMO_DATA_DIR;
  std::filesystem::path sampleOut;
  packer::SampleOptions sampleOptions;
  auto* sample = cli.add_subcommand(
      "sample", "Pack and publish the whole sample content into DIR for lumo-server --content DIR, "
                "with the client's packaged assets in DIR/packaged");
  sample->add_option("--data", sampleData, "Data folder (settings, tables, bundles, resources)")
      ->capture_default_str();
  sample->add_option("--out", sampleOut, "Content folder to create (missing or empty)")->required();
  // Neither this option nor --table-id is required or given a default here. When one is left out,
  // CLI11 does not touch its field, and Publish receives what SampleOptions was initialised with.
  sample->add_option("--version", sampleOptions.version,
                     "Base version a.b.c (default: the package's own version, app.versionName)");
  sample->add_option("--table-id", sampleOptions.tableId,
                     "Table version id (default: derived from the tables)");

  // The paths and ids above hold their command line values only after this call, so nothing may
  // use them earlier.
  if (const std::optional<int> status = CommandLine::Parse(cli, argc, argv)) {
    return *status;
  }

  try {
    if (tables->parsed()) {
      const auto result = packer::TablePacker::Pack(tablesSrc, tableId, tablesOut);
      for (const auto& warning : result.warnings) {
        std::cerr << "warning: " << warning << '\n';
      }
      std::cout << "archive " << result.archive.string() << " (" << result.entries.size() << " tables)\n"
                << "version file " << result.versionFile.string() << '\n';
    } else if (bundles->parsed()) {
      PrintBundles(packer::BundlePacker::Pack(bundlesSrc, bundlesOut));
    } else if (art->parsed()) {
      const auto built = packer::ArtPacker::Build(artData);
      // Build has returned before Write is called, so an exception while the art is built means
      // that Write never runs for this output folder.
      const std::size_t files = packer::ArtPacker::Write(built, artOut);
      for (const auto& atlas : built.atlases) {
        std::cout << "atlas " << atlas.resourcePath << ": " << atlas.description.sprites.size() << " sprites, sheet "
                  << atlas.description.imageWidth << " x " << atlas.description.imageHeight << '\n';
        // Placeholders are kept per atlas here, unlike the single list PrintArt receives, so each
        // warning puts the atlas path before the picture's name.
        for (const auto& name : atlas.placeholders) {
          std::cerr << "warning: no picture yet (a placeholder is drawn): " << atlas.resourcePath << ": " << name
                    << '\n';
        }
        for (const auto& warning : atlas.warnings) {
          std::cerr << "warning: " << warning << '\n';
        }
      }
      std::cout << "pictures drawn " << built.pictures << ", files " << files << " in " << artOut.string() << '\n';
    } else if (assets->parsed()) {
      const auto result = packer::AssetsPacker::Pack(dataDir, assetsOut);
      PrintBundles(result.bundles);
      PrintArt(result);
      std::cout << "language tables " << result.languageTables << ", resource files " << result.resourceFiles
                << ", sound clips " << result.soundClips
                << " in " << assetsOut.string() << '\n';
    } else if (sample->parsed()) {
      const auto result = packer::SampleContent::Publish(sampleData, sampleOut, sampleOptions);
      for (const auto& warning : result.tables.warnings) {
        std::cerr << "warning: " << warning << '\n';
      }
      PrintArt(result.packaged);
      // The publish report is streamed as it stands, with no line end added after it. It has to
      // end its own last line, or the "version" text would continue on it.
      std::cout << "tables " << result.tableId << ": " << result.tables.archive.string() << '\n'
                << result.publishReport << "version " << result.version << " published in "
                << result.versionFolder.string() << '\n'
                << "packaged assets " << result.packagedFolder.string() << '\n';
    }
  } catch (const packer::PackError& e) {
    // Handlers are tried in order, so this one must stay above the std::exception handler. A
    // PackError shows its message alone, while other exceptions are marked as unexpected. Both
    // give 1, which a script can tell from the 2 of a usage error.
    std::cerr << "lumo-pack: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "lumo-pack: unexpected failure: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
