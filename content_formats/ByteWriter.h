#pragma once
// Builds the binary content formats in memory; the counterpart of ByteReader, with the same
// varint lengths. Owns its buffer until Take() hands it over. Never fails except on memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

class ByteWriter {
public:
  void WriteByte(std::uint8_t value);
  void WriteBytes(std::span<const std::byte> bytes);
  void WriteVarint(std::uint64_t value);
  // A varint byte length, then the bytes.
  void WriteSized(std::span<const std::byte> bytes);
  void WriteString(std::string_view text);

  std::vector<std::byte> Take() { return std::move(bytes_); }

private:
  std::vector<std::byte> bytes_;
};

}  // namespace content
