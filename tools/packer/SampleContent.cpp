#include "tools/packer/SampleContent.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content_formats/FormatError.h"
#include "content_formats/VersionNumber.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/publisher/PlatformType.h"
#include "tools/publisher/PublishFrontEnd.h"
#include "tools/publisher/SharePaths.h"

namespace packer {

namespace {

void CheckEmptyOrMissing(const std::filesystem::path& outDir)
{
  std::error_code error;
  if (!std::filesystem::exists(outDir, error)) {
    return;
  }
  if (!std::filesystem::is_directory(outDir, error) || !std::filesystem::is_empty(outDir, error) || error) {
    throw PackError(outDir, "the output folder must be missing or empty (an old publication would list stale "
                            "bundles)");
  }
}

// The server announces the canonical text of the folder number; any other spelling would make
// the client see a different version than the one it ships.
std::int32_t CanonicalVersionNumber(const std::string& version)
{
  try {
    const std::int32_t number = content::VersionNumber::Parse(version);
    if (content::VersionNumber::ToText(number) != version) {
      throw PackError("version \"" + version + "\" is not spelled as the server announces it (" +
                      content::VersionNumber::ToText(number) + ")");
    }
    return number;
  } catch (const content::FormatError& failure) {
    throw PackError("version \"" + version + "\": " + failure.what());
  }
}

std::string PublishBase(const std::filesystem::path& share, const std::string& version)
{
  publisher::PublishRequest request;
  request.command = publisher::PublishRequest::Command::Base;
  request.share = share;
  request.baseVersion = version;
  request.platform = publisher::PlatformType::Android;
  request.yes = true;
  std::ostringstream out;
  std::ostringstream err;
  const int status = publisher::PublishFrontEnd::Run(request, {}, out, err);
  if (status != publisher::PublishFrontEnd::kDone) {
    // Error lines of the screen went to the process log; the failure text, if any, is here.
    const std::string detail = err.str().empty() ? std::string(", see the log") : ": " + err.str();
    throw PackError(share, "publishing the base version " + version + " failed (status " +
                               std::to_string(status) + ")" + detail);
  }
  return out.str();
}

}  // namespace

SampleResult SampleContent::Publish(const std::filesystem::path& dataDir, const std::filesystem::path& outDir,
                                    const SampleOptions& options)
{
  static_assert(kPlatform == BundlePacker::kPlatform, "the bundle build and the publication agree");
  CheckEmptyOrMissing(outDir);

  SampleResult result;
  result.version = options.version.empty() ? PackageVersion(dataDir) : options.version;
  result.versionNumber = CanonicalVersionNumber(result.version);
  const auto tablesDir = dataDir / AssetsPacker::kTablesFolder;
  result.tableId = options.tableId.empty() ? TableIdOf(tablesDir) : options.tableId;
  TablePacker::CheckId(result.tableId);

  // Tables first: they are the sources an author most often gets wrong, and the packer checks
  // them all before it writes a byte.
  result.tables = TablePacker::Pack(tablesDir, result.tableId, outDir / kXmlFolder);
  // The art is drawn once for the published bundles and the packaged assets.
  const ArtBuild art = ArtPacker::Build(dataDir);

  const publisher::SharePaths share(outDir, publisher::PlatformType::Android);
  result.bundles = BundlePacker::Pack(dataDir / AssetsPacker::kBundlesFolder, share.BuildFolder(), art);
  result.publishReport = PublishBase(outDir, result.version);
  result.versionFolder = share.VersionFolder(result.versionNumber);

  result.packagedFolder = outDir / kPackagedFolder;
  result.packaged = AssetsPacker::Pack(dataDir, result.packagedFolder, art);
  return result;
}

std::string SampleContent::PackageVersion(const std::filesystem::path& dataDir)
{
  const auto file = dataDir / "settings.json";
  const std::string text = PackFiles::ReadText(file);
  const auto settings = nlohmann::json::parse(text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    throw PackError(file, "not a JSON object");
  }
  const auto found = settings.find(kVersionSetting);
  if (found == settings.end() || !found->is_string()) {
    throw PackError(file, "no text setting \"" + std::string(kVersionSetting) + "\"");
  }
  return found->get<std::string>();
}

std::string SampleContent::TableIdOf(const std::filesystem::path& tablesDir)
{
  uLong crc = crc32(0L, Z_NULL, 0);
  auto add = [&crc](std::string_view bytes) {
    // zlib takes lengths as uInt; table documents are far below 4 GiB, but feed in pieces anyway.
    while (!bytes.empty()) {
      const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
      crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
      bytes.remove_prefix(piece);
    }
  };
  for (const auto& file : PackFiles::FilesIn(tablesDir)) {
    if (file.extension() != ".xml") {
      continue;
    }
    const std::string name = file.filename().string();
    add(name);
    add(std::string_view("\0", 1));
    add(PackFiles::ReadText(file));
    add(std::string_view("\0", 1));
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
  return "sample-" + std::string(hex);
}

}  // namespace packer
