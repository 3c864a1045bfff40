/*
 * Feeds a file block by block through zlib's running CRC, each block continuing from the value of
 * the one before, and turns stream failures into PublishError.
 */
#include "tools/publisher/Crc32.h"

#include <zlib.h>

#include <fstream>
#include <vector>

#include "tools/publisher/PublishError.h"

namespace publisher {

std::uint32_t Crc32::OfFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw PublishError("cannot open " + file.string() + " for its CRC");
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> block(256 * 1024);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The last read normally comes up short and sets the fail state, yet its bytes count, so
    // gcount decides what is added.
    const std::streamsize got = in.gcount();
    if (got > 0) {
      crc = crc32_z(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<z_size_t>(got));
    }
  }
  if (in.bad()) {
    throw PublishError("cannot read " + file.string() + " for its CRC");
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace publisher
