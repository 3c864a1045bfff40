#pragma once
// The CRC-32 of a bundle file as the lists carry it: zlib's CRC-32 of the whole file, the value
// the client's bundle cache checks a download against. Read in blocks, so a large bundle is
// never held in memory. Throws PublishError when the file cannot be opened or read.
#include <cstdint>
#include <filesystem>

namespace publisher {

class Crc32 {
public:
  static std::uint32_t OfFile(const std::filesystem::path& file);
};

}  // namespace publisher
