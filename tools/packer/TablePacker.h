#pragma once
// Packs a folder of table documents (see TableSource) into the table archive "<id>.zip"
// and the table version file "Version" (the id as the file's whole text), in `outDir`.
// Every document is checked before anything is written; a fault throws PackError and
// leaves `outDir` untouched. Faults that still load but read badly (a text id missing from
// one language, an item whose text id is in no language) come back as warnings.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

struct TablePackResult {
  std::filesystem::path archive;
  std::filesystem::path versionFile;
  std::vector<std::string> entries;  // in archive order
  std::vector<std::string> warnings;
};

class TablePacker {
public:
  static constexpr std::string_view kVersionFile = "Version";
  static constexpr std::string_view kArchiveSuffix = ".zip";

  static TablePackResult Pack(const std::filesystem::path& srcDir, std::string_view id,
                              const std::filesystem::path& outDir);

  // The id names a file and a URL path: letters, digits, ".", "_" and "-" only, at most 64.
  // Throws PackError otherwise.
  static void CheckId(std::string_view id);
};

}  // namespace packer
