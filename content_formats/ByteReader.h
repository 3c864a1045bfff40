#pragma once
// Reads the binary content formats (table archive body, asset bundle, bundle manifest) from a
// byte span it does not own: the span must outlive the reader, and the views it returns point
// into it. Every read checks the bounds first; a length field is accepted only when that many
// bytes remain, so no allocation is ever sized by an unchecked field. Failures throw
// FormatError naming the subject and the byte offset of the item that failed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace content {

class ByteReader {
public:
  ByteReader(std::span<const std::byte> bytes, std::string subject);

  std::uint8_t ReadByte();
  std::span<const std::byte> ReadBytes(std::size_t count);
  // Unsigned integer in 7-bit groups, least significant first; the top bit of each byte says
  // that another byte follows.
  std::uint64_t ReadVarint();
  // A varint byte length, then that many bytes.
  std::span<const std::byte> ReadSized();
  std::string_view ReadString();

  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }
  void ExpectEnd(std::string_view what) const;
  // Reads the format's magic; `what` names the format, e.g. "an asset bundle".
  void ExpectMagic(std::string_view magic, std::string_view what);

  // Throws FormatError at the offset where the last read item began.
  [[noreturn]] void Fail(std::string reason) const;

private:
  // The reads without moving the item start, for use inside one item.
  std::span<const std::byte> Take(std::size_t count);
  std::uint64_t TakeVarint();

  std::span<const std::byte> bytes_;
  std::string subject_;
  std::size_t offset_ = 0;
  std::size_t itemStart_ = 0;
};

}  // namespace content
