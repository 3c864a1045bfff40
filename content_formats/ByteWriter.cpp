/*
 * Appends values to one growing buffer, with each sized item written as a varint length followed
 * by its bytes.
 */
#include "content_formats/ByteWriter.h"

namespace content {

void ByteWriter::WriteByte(std::uint8_t value) { bytes_.push_back(std::byte{value}); }

void ByteWriter::WriteBytes(std::span<const std::byte> bytes)
{
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::WriteVarint(std::uint64_t value)
{
  while (value >= 0x80u) {
    // The cast keeps the low eight bits: 300 is written as AC, then the remaining 2 as 02.
    WriteByte(static_cast<std::uint8_t>(value | 0x80u));
    value >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(value));
}

void ByteWriter::WriteSized(std::span<const std::byte> bytes)
{
  WriteVarint(bytes.size());
  WriteBytes(bytes);
}

void ByteWriter::WriteString(std::string_view text) { WriteSized(std::as_bytes(std::span(text))); }

}  // namespace content
