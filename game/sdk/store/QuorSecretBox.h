#pragma once
// Protects short texts at rest (the passwords of the account history) with libsodium's
// secretbox: XSalsa20-Poly1305 under one random key per installation, a fresh random
// nonce per value. The key lives in a file of its own (mode 0600) in the persistent data
// folder, made on first use; a key file of the wrong size is set aside (name.corrupt) with
// a warning and replaced, so values sealed under it no longer open. A sealed value is
// kPrefix followed by the base64 of nonce, tag and cipher text.
// Failures: Seal and Open throw std::runtime_error when the key file cannot be
// made or read; Open answers none for a value that is not sealed under this key.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace QuorSDK {

class QuorSecretBox {
public:
  static constexpr std::string_view kPrefix = "sbx1:";
  static constexpr const char* kKeyFileName = "quor-history.key";

  explicit QuorSecretBox(std::filesystem::path keyFile);
  // The box of the persistent data folder (engine::Services must be installed).
  static QuorSecretBox ForPersistentData();

  static bool IsSealed(std::string_view text) { return text.starts_with(kPrefix); }

  std::string Seal(std::string_view plain) const;
  std::optional<std::string> Open(std::string_view sealed) const;

  const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
  std::string LoadOrCreateKey() const;

  std::filesystem::path keyFile_;
};

}  // namespace QuorSDK
