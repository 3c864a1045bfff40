#pragma once
// Packs and publishes the whole sample content of a data folder into one content folder,
// ready to be served by lumo-server (--content) and played against:
//   Android/                   the bundle build (BundlePacker): the publisher's build folder
//   <n>/Android/Version, ...   the base version n of the package's own version, laid out by
//                              the publishing tool's library (Package/ holds the small bundles)
//   XML/Version, XML/<id>.zip  the table version id and the table archive (TablePacker)
//   packaged/                  the client's packaged assets folder (AssetsPacker)
// The version defaults to the package's own version (settings.json "app.versionName"), the
// table id to one derived from the table documents, so that changed tables get a new id and
// clients fetch them again. The output folder must be missing or empty: publishing into an
// old folder would list its stale bundles. Every fault throws PackError; the tables are
// checked before anything is written, a later fault leaves a partial folder behind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/packer/AssetsPacker.h"
#include "tools/packer/BundlePacker.h"
#include "tools/packer/TablePacker.h"

namespace packer {

struct SampleOptions {
  std::string version;  // "a.b.c"; empty: the package's own version
  std::string tableId;  // empty: derived from the table documents
};

struct SampleResult {
  std::string version;
  std::int32_t versionNumber = 0;
  std::string tableId;
  TablePackResult tables;
  BundlePackResult bundles;
  AssetsPackResult packaged;
  std::filesystem::path versionFolder;   // out/<n>/Android
  std::filesystem::path packagedFolder;  // out/packaged
  std::string publishReport;             // what the publishing step printed
};

class SampleContent {
public:
  static constexpr std::string_view kPlatform = "Android";
  static constexpr std::string_view kXmlFolder = "XML";
  static constexpr std::string_view kPackagedFolder = "packaged";
  static constexpr std::string_view kVersionSetting = "app.versionName";

  static SampleResult Publish(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
                              const SampleOptions& options = {});

  // The package's own version: "app.versionName" of dataDir/settings.json.
  static std::string PackageVersion(const std::filesystem::path& dataDir);
  // "sample-" and eight hex digits of a CRC-32 over the names and texts of the table documents.
  static std::string TableIdOf(const std::filesystem::path& tablesDir);
};

}  // namespace packer
