#pragma once
// The three folders the engine gives a client: the packaged assets (read-only, shipped with
// the build), the persistent data (survives restarts and updates) and the temporary cache
// (may be cleared between runs). Holds paths only; EnsureWritable() creates the writable
// two and throws EngineError when it cannot. The In... helpers resolve a relative path inside
// one folder and answer none (with a warning) for absolute paths and ".." escapes, so that a
// name from outside input never reaches a file outside its folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class Folders {
public:
  Folders() = default;
  Folders(std::filesystem::path packagedAssets, std::filesystem::path persistentData,
          std::filesystem::path temporaryCache);

  const std::filesystem::path& PackagedAssets() const { return packagedAssets_; }
  const std::filesystem::path& PersistentData() const { return persistentData_; }
  const std::filesystem::path& TemporaryCache() const { return temporaryCache_; }

  void EnsureWritable() const;

  std::optional<std::filesystem::path> InPackagedAssets(std::string_view relative) const;
  std::optional<std::filesystem::path> InPersistentData(std::string_view relative) const;
  std::optional<std::filesystem::path> InTemporaryCache(std::string_view relative) const;

  // `relative` inside `root`, lexically normalised; none for an empty, absolute or escaping path.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                      std::string_view relative);

private:
  std::filesystem::path packagedAssets_;
  std::filesystem::path persistentData_;
  std::filesystem::path temporaryCache_;
};

}  // namespace engine
