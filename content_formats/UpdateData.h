#pragma once
// One entry of a version, update or package list: a bundle, its file size, the version number
// of the server folder that holds its file, and its CRC (read and kept; nothing checks it).
#include <cstdint>
#include <string>

namespace content {

struct UpdateData {
  std::string name;  // the bundle file name without ".assetpk"
  std::int32_t size = 0;
  std::int32_t version = 0;
  std::uint32_t crc = 0;

  bool operator==(const UpdateData&) const = default;
};

}  // namespace content
