#pragma once
// The back end's few cryptographic operations: random tokens, digests of tokens (so that
// the database never holds a live session), salted password hashes and constant-time
// comparison, on libsodium; the hashes are Argon2id in libsodium's self-describing string
// form, computed with libargon2 in the thread's own hash memory (HashMemory: libsodium maps
// and unmaps 64 MiB for every hash, which stalls the rest of the process). Stateless and
// safe from any thread. Throws std::runtime_error when libsodium cannot start or a hash
// cannot be made (out of memory).
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

class Crypto {
public:
  // How much work a password hash costs. Interactive is libsodium's recommendation for
  // logins; Minimum exists so that test suites are not dominated by hashing.
  enum class PasswordCost { Interactive, Minimum };

  // `bytes` random bytes as lower-case hexadecimal (2 × bytes characters).
  static std::string RandomHex(std::size_t bytes);
  // The BLAKE2b-256 digest of a high-entropy token, as hexadecimal. No salt is needed: the
  // token itself is 256 random bits.
  static std::string TokenDigest(std::string_view token);
  static std::string HashPassword(std::string_view password, PasswordCost cost);
  static bool VerifyPassword(std::string_view hash, std::string_view password);
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace server
