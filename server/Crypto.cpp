#include "server/Crypto.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

void EnsureSodium()
{
  static const bool ready = sodium_init() >= 0;
  if (!ready) {
    throw std::runtime_error("libsodium could not start");
  }
}

std::string ToHex(const unsigned char* data, std::size_t size)
{
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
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
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return ToHex(digest, sizeof digest);
}

std::string Crypto::HashPassword(std::string_view password, PasswordCost cost)
{
  EnsureSodium();
  const bool minimum = cost == PasswordCost::Minimum;
  const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t memory = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), ops, memory) != 0) {
    throw std::runtime_error("the password could not be hashed (out of memory)");
  }
  return hash;
}

bool Crypto::VerifyPassword(std::string_view hash, std::string_view password)
{
  EnsureSodium();
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b)
{
  EnsureSodium();
  // The length is not secret (the key has a fixed, documented shape); the content is.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
