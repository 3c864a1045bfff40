#pragma once
// Files the tool publishes on the share. A copy or a list is written under a temporary name
// beside its target and renamed over it only when complete, so a reader of the share never sees
// a half-written bundle or list, and a failed step leaves the old file (or none) in place.
// Every failure throws PublishError naming the file and the file system's reason.
#include <filesystem>
#include <string>
#include <string_view>

namespace publisher {

class AtomicFile {
public:
  // Copies `from` to `to`, replacing an existing `to`.
  static void Copy(const std::filesystem::path& from, const std::filesystem::path& to);
  // Writes `text` as the whole content of `to`, replacing an existing file.
  static void WriteText(const std::filesystem::path& to, std::string_view text);
  static std::string ReadText(const std::filesystem::path& from);
  // Creates the folder and its parents when missing.
  static void CreateFolder(const std::filesystem::path& folder);

  // The suffix of the temporary names; never ".assetpk", so a half copy is no bundle.
  static constexpr std::string_view kTemporarySuffix = ".publishing";
};

}  // namespace publisher
