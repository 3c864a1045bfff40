/*
 * Decodes hexadecimal keys and signatures into fixed-size arrays and checks detached signatures
 * with libsodium.
 */
#include "content_formats/ContentKey.h"

#include <sodium.h>

#include <stdexcept>

#include "content_formats/HexText.h"

namespace content {

// The arrays reach libsodium as bare pointers without a length, so their sizes must match what it
// reads.
static_assert(ContentKey::kBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(ContentKey::kSignatureBytes == crypto_sign_BYTES);

namespace {

void StartSodium()
{
  // Thread-safe and idempotent; it fails only without a source of randomness, which a
  // signature check does not need, but libsodium wants it called first.
  if (sodium_init() < 0) {
    throw std::runtime_error("libsodium cannot start");
  }
}

}  // namespace

std::optional<ContentKey> ContentKey::Parse(std::string_view text)
{
  std::array<unsigned char, kBytes> key{};
  if (!HexText::Decode(text, key)) {
    return std::nullopt;
  }
  return ContentKey(key);
}

std::optional<std::array<unsigned char, ContentKey::kSignatureBytes>> ContentKey::ParseSignature(
    std::string_view text)
{
  std::array<unsigned char, kSignatureBytes> signature{};
  if (!HexText::Decode(text, signature)) {
    return std::nullopt;
  }
  return signature;
}

bool ContentKey::Verify(std::span<const std::byte> message, std::string_view signatureText) const
{
  const auto signature = ParseSignature(signatureText);
  if (!signature) {
    // Malformed signature text ends here, before libsodium is started, so it gives false and not
    // the startup exception.
    return false;
  }
  StartSodium();
  // libsodium returns 0 for a signature that matches the message and key, and -1 otherwise.
  return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), bytes_.data()) == 0;
}

std::string ContentKey::ToHex() const { return HexText::Encode(bytes_); }

}  // namespace content
