/*
 * Computes MD5 digests through OpenSSL's EVP interface. Both entry points make an Md5Run, feed it
 * with Add and finish it with one HexDigest call; any OpenSSL step that fails becomes a
 * PublishError.
 */
#include "tools/publisher/Md5Digest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "base/HexDigits.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

// One digest run; the context is freed whatever happens to the read.
class Md5Run {
public:
  Md5Run() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free)
  {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1) {
      throw PublishError("MD5 digest is not available from OpenSSL");
    }
  }

  // An empty block is skipped, so the null pointer an empty span may hold does not reach OpenSSL.
  void Add(const void* data, std::size_t size)
  {
    if (size > 0 && EVP_DigestUpdate(context_.get(), data, size) != 1) {
      throw PublishError("MD5 digest update failed");
    }
  }

  // Ends the run: after the final step the context takes no more data, so call this once and last.
  std::string HexDigest()
  {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1) {
      throw PublishError("MD5 digest final step failed");
    }
    // The buffer fits the largest EVP digest; MD5 fills 16 bytes of it, which give 32 digits.
    return base::HexEncode(std::span(digest.data(), length));
  }

private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

std::string Md5Digest::OfFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw PublishError("cannot open " + file.string() + " to compute its MD5");
  }
  Md5Run run;
  std::array<char, 1 << 16> block{};
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The block read at the end of the file is usually partial, so gcount and not the block size
    // is added.
    run.Add(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end of the file also stops the loop, but only a real read error sets bad().
  if (in.bad()) {
    throw PublishError("cannot read " + file.string() + " to compute its MD5");
  }
  return run.HexDigest();
}

std::string Md5Digest::OfBytes(std::span<const std::uint8_t> bytes)
{
  Md5Run run;
  run.Add(bytes.data(), bytes.size());
  return run.HexDigest();
}

}  // namespace publisher
