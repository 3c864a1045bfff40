#pragma once
// One bundle as the publishing screen knows it: what a list entry carries (name, size, the
// version number of the folder holding its file, CRC) plus the file's MD5 when it was scanned
// (empty for an entry read from a list). The size is 64-bit here; a list carries 32 bits.
#include <cstdint>
#include <string>

#include "tools/publisher/DataType.h"

namespace publisher {

struct HashData {
  std::string name;  // the bundle file name without ".assetpk"
  std::string MD5;   // 32 lower-case hex digits
  std::int64_t size = 0;
  DataType type = DataType::None;
  std::int32_t version = 0;
  std::uint32_t CRC = 0;  // zlib's CRC-32 of the file; 0 in lists of older tools (not checked)

  bool operator==(const HashData&) const = default;
};

}  // namespace publisher
