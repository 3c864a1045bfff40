/*
 * Computes MD5 digests with OpenSSL's EVP calls. Both getMd5Hash overloads feed a DigestContext
 * and finish with HexDigest; the file overload reads blocks of 64 KiB, so a large file is never
 * held in memory whole. verifyMd5Hash compares that result with a given text.
 */
#include "game/core/MD5.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "base/HexDigits.h"

namespace {

struct DigestContext {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};

  DigestContext()
  {
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
      throw std::runtime_error("MD5: cannot start a digest");
    }
  }
  void Update(const void* data, std::size_t size) { EVP_DigestUpdate(context.get(), data, size); }
  // Finishes the context, which takes no further Update afterwards, so call it once per object.
  std::string HexDigest()
  {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    return base::HexEncode(std::span(digest.data(), length));
  }
};

}  // namespace

std::string MD5::getMd5Hash(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("MD5: cannot read " + path.string());
  }
  DigestContext digest;
  std::array<char, 64 * 1024> buffer{};
  // The last read usually comes up short and sets the fail state, but gcount still counts its
  // bytes, so they are hashed before the loop ends.
  while (in) {
    in.read(buffer.data(), buffer.size());
    digest.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  return digest.HexDigest();
}

std::string MD5::getMd5Hash(std::span<const std::uint8_t> data)
{
  DigestContext digest;
  digest.Update(data.data(), data.size());
  return digest.HexDigest();
}

bool MD5::verifyMd5Hash(const std::filesystem::path& input, std::string_view hash)
{
  const std::string actual = getMd5Hash(input);
  if (actual.size() != hash.size()) {
    return false;
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Only the given hash is folded, since the computed digest is already lower case.
    if (std::tolower(static_cast<unsigned char>(hash[i])) != actual[i]) {
      return false;
    }
  }
  return true;
}
