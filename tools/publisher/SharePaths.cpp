/*
 * Builds the share's paths from a root and a platform name, and lists the bundle files of a
 * folder. Bundle names and table ids pass through CheckBundleName before they are joined to a
 * folder, so a name read from a list cannot climb out of it. ListBundles and BundleName go
 * together: the first returns only files with the bundle suffix, which the second cuts off.
 */
#include "tools/publisher/SharePaths.h"

#include <algorithm>
#include <system_error>

#include "tools/publisher/PublishError.h"

namespace publisher {

namespace fs = std::filesystem;

SharePaths::SharePaths(fs::path root, PlatformType platform)
    : root_(std::move(root)), platform_(PlatformName(platform))
{
}

fs::path SharePaths::BuildFolder() const { return root_ / platform_; }

fs::path SharePaths::VersionFolder(std::int32_t version) const
{
  return root_ / std::to_string(version) / platform_;
}

fs::path SharePaths::PackageFolder(std::int32_t version) const
{
  return VersionFolder(version) / kPackageFolder;
}

fs::path SharePaths::TableVersionFile() const { return root_ / kTableFolder / kVersionList; }

fs::path SharePaths::TableArchive(std::string_view id) const
{
  CheckBundleName(id, "table version id");
  return root_ / kTableFolder / (std::string(id) + ".zip");
}

fs::path SharePaths::BundleFile(const fs::path& folder, std::string_view name)
{
  CheckBundleName(name, "bundle path");
  return folder / (std::string(name) + std::string(kBundleSuffix));
}

fs::path SharePaths::ManifestFile(const fs::path& folder, std::string_view name)
{
  CheckBundleName(name, "bundle path");
  return folder / (std::string(name) + std::string(kBundleSuffix) + std::string(kManifestSuffix));
}

void SharePaths::CheckBundleName(std::string_view name, std::string_view where)
{
  // A colon is refused because "C:x" names a drive on Windows, and a NUL because system calls
  // would end the name there.
  const bool escapes = name.empty() || name == "." || name == ".." ||
                       name.find_first_of("/\\:") != std::string_view::npos ||
                       name.find('\0') != std::string_view::npos;
  if (escapes) {
    throw PublishError(std::string(where) + ": the bundle name \"" + std::string(name.substr(0, 120)) +
                       "\" is not a plain file name inside the share; refused");
  }
}

std::string SharePaths::BundleName(const fs::path& file)
{
  const std::string fileName = file.filename().string();
  // The file must end in the bundle suffix, as those from ListBundles do; a name shorter than the
  // suffix would make the unsigned length wrap round.
  return fileName.substr(0, fileName.size() - kBundleSuffix.size());
}

std::vector<fs::path> SharePaths::ListBundles(const fs::path& folder)
{
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw PublishError("the folder " + folder.string() + " does not exist");
  }
  std::vector<fs::path> bundles;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string fileName = it->path().filename().string();
    // Strictly longer, so a file called just ".assetpk" is skipped instead of giving an empty
    // bundle name.
    const bool isBundle = fileName.size() > kBundleSuffix.size() && fileName.ends_with(kBundleSuffix);
    if (!isBundle || !it->is_regular_file(error)) {
      continue;
    }
    if (fileName.find_first_of(",\r\n") != std::string::npos) {
      throw PublishError("the bundle file " + it->path().string() +
                         " has a comma or a line break in its name, which a version list cannot carry");
    }
    bundles.push_back(it->path());
  }
  // A failed step sets error and ends the loop, so a partial listing is thrown away here instead
  // of being returned as complete.
  if (error) {
    throw PublishError("cannot list the folder " + folder.string() + ": " + error.message());
  }
  std::sort(bundles.begin(), bundles.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return bundles;
}

}  // namespace publisher
