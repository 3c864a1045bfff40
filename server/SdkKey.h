#pragma once
// Finds the SDK application key that every SDK page checks (the field tKey): the value the
// caller gives, else the key file named on the command line, else the environment variable
// LUMO_SDK_KEY, else DATA/sdk.key, which is created with a random key (32 lower-case
// hexadecimal characters, mode 0600) when it does not exist. The key is never logged; only
// where it came from. Throws std::runtime_error for an unreadable file or a malformed key.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class SdkKey {
public:
  static constexpr const char* kEnvironmentVariable = "LUMO_SDK_KEY";
  static constexpr const char* kFileName = "sdk.key";

  struct Source {
    std::string key;
    // "the caller", "the file F", "the environment variable LUMO_SDK_KEY" or "the new file F".
    std::string origin;
    bool generated = false;
  };

  static Source Resolve(const std::optional<std::string>& given, const std::filesystem::path& keyFile,
                        const std::filesystem::path& dataDir);
  // 16 to 128 characters of letters, digits, '-' and '_'.
  static void Validate(std::string_view key, std::string_view origin);

private:
  static std::string ReadKeyFile(const std::filesystem::path& file);
  static std::string CreateKeyFile(const std::filesystem::path& file);
};

}  // namespace server
