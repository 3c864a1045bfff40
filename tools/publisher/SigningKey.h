#pragma once
// The secret half of the content signing key (Ed25519, libsodium), with which the tool signs
// every list it writes. The secret lives only in memory that libsodium guards (kept out of
// swap, wiped when freed) and in its key file, which is created with mode 0600 and refused
// when anybody but its owner may read it. Nothing here logs, and no message holds a byte of
// the secret or of the key file. Failures throw PublishError. Not copyable; movable.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content_formats/ContentKey.h"

namespace publisher {

class SigningKey {
public:
  static constexpr std::string_view kSecretFile = "content-sign.key";
  static constexpr std::string_view kPublicFile = "content-sign.pub";

  static SigningKey Generate();
  // A key file as Save writes it: the 32-byte seed as 64 hexadecimal digits.
  static SigningKey Load(const std::filesystem::path& file);

  SigningKey(SigningKey&&) noexcept;
  SigningKey& operator=(SigningKey&&) noexcept;
  ~SigningKey();

  // Writes folder/content-sign.key (mode 0600 from its creation on) and folder/content-sign.pub
  // (the public key, for the build setting update.publicKey). Refuses to replace an existing
  // secret key file: a lost key would leave every installed client without updates.
  void Save(const std::filesystem::path& folder) const;

  // The signature of `message` as 128 lowercase hexadecimal digits.
  std::string Sign(std::string_view message) const;
  // Writes the signature of the file's exact bytes beside it (file + ".sig"), atomically.
  void SignFile(const std::filesystem::path& file) const;

  content::ContentKey PublicKey() const;

private:
  struct Secret;
  explicit SigningKey(std::unique_ptr<Secret> secret);

  std::unique_ptr<Secret> secret_;
};

}  // namespace publisher
