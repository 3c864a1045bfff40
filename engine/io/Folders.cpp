/*
 * Keeps three root paths and resolves names inside them. Resolve judges a name by its text alone,
 * without looking at the disk, so a returned path need not exist. Only EnsureWritable touches the
 * file system.
 */
#include "engine/io/Folders.h"

#include <string>
#include <system_error>

#include "base/Log.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

void CreateFolder(const std::filesystem::path& folder, std::string_view role)
{
  if (folder.empty()) {
    throw EngineError("the " + std::string(role) + " folder is not set");
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The second test catches a path that exists but is no folder even when no error was reported;
  // the message then has no error code to quote.
  if (ec || !std::filesystem::is_directory(folder)) {
    throw EngineError("cannot create the " + std::string(role) + " folder " + folder.string() + ": " +
                      (ec ? ec.message() : "a file of that name is in the way"));
  }
}

std::optional<std::filesystem::path> Refuse(std::string_view relative, std::string_view reason)
{
  base::Log::Warning("refusing the path \"" + std::string(relative) + "\": " + std::string(reason));
  return std::nullopt;
}

}  // namespace

Folders::Folders(std::filesystem::path packagedAssets, std::filesystem::path persistentData,
                 std::filesystem::path temporaryCache)
    : packagedAssets_(std::move(packagedAssets)),
      persistentData_(std::move(persistentData)),
      temporaryCache_(std::move(temporaryCache))
{
}

// Persistent data comes first: if it fails, the exception leaves the temporary cache untried.
void Folders::EnsureWritable() const
{
  CreateFolder(persistentData_, "persistent data");
  CreateFolder(temporaryCache_, "temporary cache");
}

std::optional<std::filesystem::path> Folders::InPackagedAssets(std::string_view relative) const
{
  return Resolve(packagedAssets_, relative);
}

std::optional<std::filesystem::path> Folders::InPersistentData(std::string_view relative) const
{
  return Resolve(persistentData_, relative);
}

std::optional<std::filesystem::path> Folders::InTemporaryCache(std::string_view relative) const
{
  return Resolve(temporaryCache_, relative);
}

std::optional<std::filesystem::path> Folders::Resolve(const std::filesystem::path& root,
                                                      std::string_view relative)
{
  if (relative.empty()) {
    return Refuse(relative, "empty");
  }
  // A NUL would cut the name short at the system call, naming another file than the one checked.
  if (relative.find('\0') != std::string_view::npos) {
    return Refuse(relative, "contains a NUL character");
  }
  const std::filesystem::path path(relative);
  // Must be refused before the join below, where an absolute right-hand side would replace `root`
  // altogether.
  if (path.has_root_path()) {
    return Refuse(relative, "absolute");
  }
  // Normalising folds "a/../b" into "b"; whatever still begins with ".." leaves the folder.
  const std::filesystem::path normal = path.lexically_normal();
  // Compares the whole first element: "a/../../b" becomes "../b" and is refused, while "..a/b"
  // starts with the ordinary name "..a" and passes.
  if (!normal.empty() && *normal.begin() == "..") {
    return Refuse(relative, "leaves its folder");
  }
  // "a/.." ends up here too, since it normalises to ".".
  if (normal == ".") {
    return Refuse(relative, "names the folder itself");
  }
  return root / normal;
}

}  // namespace engine
