/*
 * Turns a stored hash text into its fields and back. Parse eats the text from the front: each Take
 * helper moves the view past what it accepted, so the calls must follow the order of the format.
 * Each refusal ends in nullopt, and the fields are filled in only after the last check. Text
 * writes the same layout but checks no bounds.
 */
#include "server/PasswordHash.h"

#include <sodium.h>

#include <charconv>

namespace server {

namespace {

constexpr std::string_view kPrefix = "$argon2id$v=19$m=";
constexpr std::string_view kArgon2iPrefix = "$argon2i$v=19$m=";
constexpr std::uint32_t kMinMemoryKiB = 8;
constexpr std::uint32_t kMaxMemoryKiB = 1u << 20;
constexpr std::uint32_t kMaxPasses = 100;
constexpr std::size_t kMinSalt = 8;
constexpr std::size_t kMaxSalt = 64;
constexpr std::size_t kMinHash = 16;
constexpr std::size_t kMaxHash = 64;

// A decimal number at the front of `text`, which moves past it.
std::optional<std::uint32_t> TakeNumber(std::string_view& text)
{
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow and a minus sign fail in from_chars. A leading zero as in "08" is refused, so a
  // number has one spelling only; a lone "0" passes here and falls to the caller's range check.
  if (error != std::errc() || end == text.data() || (text.front() == '0' && end - text.data() > 1)) {
    return std::nullopt;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool TakeLiteral(std::string_view& text, std::string_view literal)
{
  // On a mismatch `text` is left untouched, so the caller can try another literal on it.
  if (!text.starts_with(literal)) {
    return false;
  }
  text.remove_prefix(literal.size());
  return true;
}

std::optional<std::vector<unsigned char>> Decode(std::string_view text, std::size_t min, std::size_t max)
{
  std::vector<unsigned char> bytes(max);
  std::size_t length = 0;
  const char* end = nullptr;
  // The buffer holds `max` bytes, so longer data fails in the decoder. Because `end` is passed,
  // libsodium may report success after stopping at a foreign character; comparing it with the end
  // of the text refuses such leftovers.
  if (text.empty() || sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      end != text.data() + text.size() || length < min) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::string Encode(const std::vector<unsigned char>& bytes)
{
  // The encoded length includes a terminating NUL: 16 bytes need 22 characters and the NUL, 23 in
  // all. The resize below cuts it off.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  text.resize(text.find('\0'));
  return text;
}

}  // namespace

std::optional<PasswordHash> PasswordHash::Parse(std::string_view text)
{
  PasswordHash parsed;
  parsed.argon2i = TakeLiteral(text, kArgon2iPrefix);
  // sodium_init returns 1 when the library is already set up, so only a negative result is a
  // failure.
  if (sodium_init() < 0 || (!parsed.argon2i && !TakeLiteral(text, kPrefix))) {
    return std::nullopt;
  }
  const auto memory = TakeNumber(text);
  if (!memory || !TakeLiteral(text, ",t=")) {
    return std::nullopt;
  }
  const auto passes = TakeNumber(text);
  if (!passes || !TakeLiteral(text, ",p=1$")) {
    return std::nullopt;
  }
  if (*memory < kMinMemoryKiB || *memory > kMaxMemoryKiB || *passes < 1 || *passes > kMaxPasses) {
    return std::nullopt;
  }
  // The salt ends at the first '$'. A further one would land in the hash part, where the decoder
  // refuses it.
  const auto dollar = text.find('$');
  if (dollar == std::string_view::npos) {
    return std::nullopt;
  }
  auto salt = Decode(text.substr(0, dollar), kMinSalt, kMaxSalt);
  auto hash = Decode(text.substr(dollar + 1), kMinHash, kMaxHash);
  if (!salt || !hash) {
    return std::nullopt;
  }
  parsed.memoryKiB = *memory;
  parsed.passes = *passes;
  parsed.salt = std::move(*salt);
  parsed.hash = std::move(*hash);
  return parsed;
}

std::string PasswordHash::Text() const
{
  return std::string(argon2i ? kArgon2iPrefix : kPrefix) + std::to_string(memoryKiB) + ",t=" + std::to_string(passes) + ",p=1$" + Encode(salt) +
         "$" + Encode(hash);
}

}  // namespace server
