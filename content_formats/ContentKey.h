#pragma once
// The public half of the content signing key: checks the detached Ed25519 signature that the
// publishing tool writes beside a list (the file of the list's name + kSignatureSuffix, the
// signature of the list's exact bytes as 128 hexadecimal digits, a line end allowed after
// them). Plain value, any thread. Parse answers none for a text that is not a key; Verify
// answers false for any signature text that does not check, whatever is wrong with it.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace content {

class ContentKey {
public:
  static constexpr std::string_view kSignatureSuffix = ".sig";
  static constexpr std::size_t kBytes = 32;
  static constexpr std::size_t kSignatureBytes = 64;

  // 64 hexadecimal digits (either case), blanks and a line end around them allowed.
  static std::optional<ContentKey> Parse(std::string_view text);

  bool Verify(std::span<const std::byte> message, std::string_view signatureText) const;
  bool Verify(std::string_view message, std::string_view signatureText) const
  {
    return Verify(std::as_bytes(std::span(message.data(), message.size())), signatureText);
  }

  // The key as 64 lowercase hexadecimal digits.
  std::string ToHex() const;

  // The signature file beside a list file name or URL ("Update" → "Update.sig").
  static std::string SignatureName(std::string_view listName)
  {
    return std::string(listName) + std::string(kSignatureSuffix);
  }

  // A signature text's 64 bytes, or none when it is not exactly 128 hexadecimal digits
  // (with blanks and a line end around them).
  static std::optional<std::array<unsigned char, kSignatureBytes>> ParseSignature(std::string_view text);

private:
  explicit ContentKey(const std::array<unsigned char, kBytes>& bytes) : bytes_(bytes) {}

  std::array<unsigned char, kBytes> bytes_;
};

}  // namespace content
