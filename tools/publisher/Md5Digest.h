#pragma once
// MD5 digests of bundle files, as 32 lower-case hexadecimal digits: the tool decides whether a
// bundle changed by comparing the digest of the built file with that of the published one.
// Files are read in blocks, so a large bundle is never held in memory. Throws PublishError when
// the file cannot be opened or read.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace publisher {

class Md5Digest {
public:
  static std::string OfFile(const std::filesystem::path& file);
  static std::string OfBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace publisher
