#pragma once
// The folders of one platform on the content share, from the share's root:
//   build folder     root/PLATFORM/                 the bundle build's output
//   version folder   root/n/PLATFORM/               the files published with version number n
//   package folder   root/n/PLATFORM/Package/       the bundles shipped inside a small package
// Paths are joined with the operating system's separator, so the root may or may not end with
// one. Pure path arithmetic: nothing here touches the disk except ListBundles.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/publisher/PlatformType.h"

namespace publisher {

class SharePaths {
public:
  static constexpr std::string_view kBundleSuffix = ".assetpk";
  static constexpr std::string_view kManifestSuffix = ".manifest";
  static constexpr std::string_view kPackageFolder = "Package";
  static constexpr std::string_view kVersionList = "Version";
  static constexpr std::string_view kUpdateList = "Update";
  static constexpr std::string_view kTableFolder = "XML";

  SharePaths(std::filesystem::path root, PlatformType platform);

  std::filesystem::path BuildFolder() const;
  std::filesystem::path VersionFolder(std::int32_t version) const;
  std::filesystem::path PackageFolder(std::int32_t version) const;
  // root/XML/Version: the current table version id (written by the packer, signed here).
  std::filesystem::path TableVersionFile() const;
  // root/XML/ID.zip, the table archive of an id.
  std::filesystem::path TableArchive(std::string_view id) const;

  // `folder`/name.assetpk and its manifest name.assetpk.manifest. Throws PublishError for a
  // name that could leave `folder` (see CheckBundleName).
  static std::filesystem::path BundleFile(const std::filesystem::path& folder, std::string_view name);
  static std::filesystem::path ManifestFile(const std::filesystem::path& folder, std::string_view name);

  // A bundle name read from a list names a file inside a version folder and nothing else:
  // empty names, ".", "..", and names holding a path separator or a drive colon are refused
  // with PublishError naming `where` (the list) and the name.
  static void CheckBundleName(std::string_view name, std::string_view where);

  // The bundle files (suffix ".assetpk") directly in `folder`, sorted by file name so that
  // every run decides them in the same order. Throws PublishError when the folder is missing or
  // cannot be listed, or when a file name cannot be carried by a list (comma, line break).
  static std::vector<std::filesystem::path> ListBundles(const std::filesystem::path& folder);

  // The bundle name of a bundle file: the file name without ".assetpk".
  static std::string BundleName(const std::filesystem::path& file);

private:
  std::filesystem::path root_;
  std::string platform_;
};

}  // namespace publisher
