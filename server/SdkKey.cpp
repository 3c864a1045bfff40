/*
 * Settles which SDK key the server uses and makes one when no source has it. Resolve takes the
 * first source that is present, and whichever it is, the key passes through Validate before it is
 * returned. Key files are read and created here too, with the file's permissions and a second
 * server starting at the same moment taken into account.
 */
#include "server/SdkKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/BlankText.h"
#include "server/Crypto.h"
#include "server/ServerLog.h"

namespace server {

namespace {

std::string Trimmed(std::string_view text) { return std::string(base::TrimBlanks(text)); }

}  // namespace

SdkKey::Source SdkKey::Resolve(const std::optional<std::string>& given, const std::filesystem::path& keyFile,
                               const std::filesystem::path& dataDir)
{
  Source source;
  // Being present decides, not being usable: an empty given key or a blank environment variable is
  // still chosen and then fails in Validate, rather than falling through to the next source.
  if (given) {
    source = {*given, "the caller", false};
  } else if (!keyFile.empty()) {
    source = {ReadKeyFile(keyFile), "the file " + keyFile.string(), false};
  } else if (const char* fromEnvironment = std::getenv(kEnvironmentVariable); fromEnvironment != nullptr) {
    source = {Trimmed(fromEnvironment), std::string("the environment variable ") + kEnvironmentVariable,
              false};
  } else {
    const auto file = dataDir / kFileName;
    if (std::filesystem::exists(file)) {
      source = {ReadKeyFile(file), "the file " + file.string(), false};
    } else {
      source = {CreateKeyFile(file), "the new file " + file.string(), true};
    }
  }
  Validate(source.key, source.origin);
  // Registered with the log before the key is handed to any caller.
  ServerLog::AddSecret(source.key);
  return source;
}

void SdkKey::Validate(std::string_view key, std::string_view origin)
{
  const bool goodLength = key.size() >= 16 && key.size() <= 128;
  bool goodCharacters = true;
  for (const char c : key) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    goodCharacters = goodCharacters && ok;
  }
  if (!goodLength || !goodCharacters) {
    // The message names the origin and leaves out the key itself.
    throw std::runtime_error("the SDK key from " + std::string(origin) +
                             " must be 16 to 128 letters, digits, '-' or '_'");
  }
}

std::string SdkKey::ReadKeyFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the SDK key file " + file.string());
  }
  struct stat facts {};
  // Any group or other bit triggers the warning: 0640 & 077 is 040, while 0600 gives 0. It is a
  // warning only, and the key is still used.
  if (::stat(file.c_str(), &facts) == 0 && (facts.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ServerLog::Warning("the SDK key file " + file.string() + " can be read by other users; chmod 600 it");
  }
  return Trimmed(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::string SdkKey::CreateKeyFile(const std::filesystem::path& file)
{
  std::filesystem::create_directories(file.parent_path());
  const std::string key = Crypto::RandomHex(16);
  // O_EXCL: two servers starting on one folder must not overwrite each other's key.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      // The other server created the file first, so its key is used and the one drawn here is
      // dropped.
      return ReadKeyFile(file);
    }
    throw std::runtime_error("cannot create the SDK key file " + file.string() + ": " + std::strerror(errno));
  }
  const std::string line = key + "\n";
  // A short write counts as a failure: 32 characters and the newline must give 33. Validate would
  // refuse that newline, so reading depends on Trimmed to remove it.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written) {
    throw std::runtime_error("cannot write the SDK key file " + file.string());
  }
  return key;
}

}  // namespace server
