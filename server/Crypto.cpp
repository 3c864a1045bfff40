/*
 * Makes random tokens, token digests and password hash strings from libsodium's primitives and
 * libargon2. HashPassword fills a PasswordHash with costs and a fresh salt, while VerifyPassword
 * parses one back from its text; both then run the same Argon2 helper, so a stored hash is
 * recomputed with the costs it was made with, not with the constants below. Each public function
 * starts libsodium through EnsureSodium before it uses the library.
 */
#include "server/Crypto.h"

#include <argon2.h>
#include <sodium.h>

#include <stdexcept>
#include <vector>

#include "server/HashMemory.h"
#include "server/PasswordHash.h"

namespace server {

namespace {

void EnsureSodium()
{
  // A function-local static is initialised once even when several threads arrive together.
  // sodium_init returns 1 when the library was already started, hence >= 0. A failure is
  // remembered too: later calls throw without a new attempt.
  static const bool ready = sodium_init() >= 0;
  if (!ready) {
    throw std::runtime_error("libsodium could not start");
  }
}

std::string ToHex(const unsigned char* data, std::size_t size)
{
  // sodium_bin2hex also writes a terminating NUL, which pop_back removes: 32 bytes need 65
  // characters and leave a string of 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
}

// libsodium's costs: interactive 2 passes over 64 MiB, minimum 1 pass over 8 KiB.
constexpr std::uint32_t kInteractivePasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// libsodium gives memory in bytes, libargon2 takes KiB: 64 MiB is 67108864 / 1024 = 65536.
constexpr std::uint32_t kInteractiveKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr std::uint32_t kMinimumPasses = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::uint32_t kMinimumKiB = crypto_pwhash_MEMLIMIT_MIN / 1024;
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kHashBytes = 32;

// Argon2id (or Argon2i) of `password` with the parameters and salt of `hash` into `out`, in
// this thread's hash memory (HashMemory). False when the hash function refuses (out of memory).
bool Argon2(const PasswordHash& hash, std::string_view password, std::vector<unsigned char>& out)
{
  std::vector<unsigned char> salt = hash.salt;
  std::vector<unsigned char> secret(password.begin(), password.end());
  argon2_context context{};
  context.out = out.data();
  context.outlen = static_cast<std::uint32_t>(out.size());
  context.pwd = secret.empty() ? nullptr : secret.data();
  context.pwdlen = static_cast<std::uint32_t>(secret.size());
  context.salt = salt.data();
  context.saltlen = static_cast<std::uint32_t>(salt.size());
  context.t_cost = hash.passes;
  context.m_cost = hash.memoryKiB;
  // The number of lanes enters the result: another value would give a different hash for the same
  // password.
  context.lanes = 1;
  context.threads = 1;
  context.version = ARGON2_VERSION_13;
  context.allocate_cbk = &HashMemory::Allocate;
  context.free_cbk = &HashMemory::Free;
  context.flags = ARGON2_DEFAULT_FLAGS;
  const int result = argon2_ctx(&context, hash.argon2i ? Argon2_i : Argon2_id);
  // Wiped on failure as well as success, since the vector would otherwise free its memory with the
  // password still in it.
  sodium_memzero(secret.data(), secret.size());
  return result == ARGON2_OK;
}

}  // namespace

std::string Crypto::RandomHex(std::size_t bytes)
{
  EnsureSodium();
  std::vector<unsigned char> data(bytes);
  randombytes_buf(data.data(), data.size());
  std::string hex = ToHex(data.data(), data.size());
  sodium_memzero(data.data(), data.size());
  return hex;
}

std::string Crypto::TokenDigest(std::string_view token)
{
  EnsureSodium();
  unsigned char digest[crypto_generichash_BYTES];
  // No key and no salt, so the same token gives the same digest each time and can be found by it.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return ToHex(digest, sizeof digest);
}

std::string Crypto::HashPassword(std::string_view password, PasswordCost cost)
{
  EnsureSodium();
  const bool minimum = cost == PasswordCost::Minimum;
  PasswordHash hash;
  hash.passes = minimum ? kMinimumPasses : kInteractivePasses;
  hash.memoryKiB = minimum ? kMinimumKiB : kInteractiveKiB;
  hash.salt.resize(kSaltBytes);
  randombytes_buf(hash.salt.data(), hash.salt.size());
  // Argon2 takes the output length from the vector's size, so it must be sized before the call.
  hash.hash.resize(kHashBytes);
  if (!Argon2(hash, password, hash.hash)) {
    throw std::runtime_error("the password could not be hashed (out of memory)");
  }
  return hash.Text();
}

bool Crypto::VerifyPassword(std::string_view hash, std::string_view password)
{
  EnsureSodium();
  const auto parsed = PasswordHash::Parse(hash);
  if (!parsed) {
    return false;
  }
  std::vector<unsigned char> computed(parsed->hash.size());
  // The comparison runs only after a finished hash, over equal lengths, because `computed` was
  // sized from the parsed hash.
  return Argon2(*parsed, password, computed) &&
         sodium_memcmp(computed.data(), parsed->hash.data(), computed.size()) == 0;
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b)
{
  EnsureSodium();
  // The length is not secret (the key has a fixed, documented shape); the content is.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
