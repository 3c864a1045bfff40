#pragma once
// The published content folder as the back end sees it: version folders named by version
// number, each with PLATFORM/Version, and XML/Version holding the current table version id.
// The current content version is the highest version folder whose version list reads; a
// folder still being written (no list, or a list that does not parse) is passed over with a
// warning. Read afresh on every call, so a publication shows at once. Thread-safe (const).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class ContentFolder {
public:
  struct Published {
    std::int32_t versionNumber = 0;
    std::string version;         // "a.b.c"
    std::string tableVersionId;  // the id of XML/<id>.zip
  };

  ContentFolder(std::filesystem::path root, std::string platform);

  // Throws RequestError(kNothingPublished) when no version or no table version is published.
  Published Current() const;
  // The real path of the file for a path below the folder ("1900000/Android/Version",
  // "XML//7.zip"), or none when it is not a regular file whose real path (links followed)
  // lies inside the real folder (".." and hidden names are refused too).
  std::optional<std::filesystem::path> Find(std::string_view relative) const;

  const std::filesystem::path& Root() const { return root_; }

private:
  std::optional<std::int32_t> NewestVersion() const;
  std::optional<std::string> TableVersionId() const;

  std::filesystem::path root_;
  std::string platform_;
};

}  // namespace server
