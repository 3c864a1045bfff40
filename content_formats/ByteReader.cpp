/*
 * Walks a byte span with two positions: the read offset, and the start of the current item, which
 * Fail reports. The public reads mark the item start and then use Take and TakeVarint, which leave
 * it alone, so an error in a string's body still points at its length prefix.
 */
#include "content_formats/ByteReader.h"

#include <algorithm>
#include <utility>

#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr int kMaxVarintBytes = 10;  // 64 bits in 7-bit groups

}  // namespace

ByteReader::ByteReader(std::span<const std::byte> bytes, std::string subject)
    : bytes_(bytes), subject_(std::move(subject))
{
}

std::uint8_t ByteReader::ReadByte()
{
  itemStart_ = offset_;
  if (AtEnd()) {
    Fail("unexpected end of data");
  }
  return std::to_integer<std::uint8_t>(bytes_[offset_++]);
}

std::span<const std::byte> ByteReader::ReadBytes(std::size_t count)
{
  itemStart_ = offset_;
  return Take(count);
}

std::uint64_t ByteReader::ReadVarint()
{
  itemStart_ = offset_;
  return TakeVarint();
}

std::span<const std::byte> ByteReader::ReadSized()
{
  itemStart_ = offset_;
  const std::uint64_t length = TakeVarint();
  // Compared at 64 bits before the cast below, which could cut off high bits where size_t is
  // narrower.
  if (length > Remaining()) {
    Fail("length " + std::to_string(length) + " exceeds the " + std::to_string(Remaining()) +
         " bytes that remain");
  }
  return Take(static_cast<std::size_t>(length));
}

std::string_view ByteReader::ReadString()
{
  const auto raw = ReadSized();
  return {reinterpret_cast<const char*>(raw.data()), raw.size()};
}

void ByteReader::ExpectEnd(std::string_view what) const
{
  if (!AtEnd()) {
    // Reports the read offset instead of the item start, because the surplus bytes begin there.
    throw FormatError(subject_, "byte " + std::to_string(offset_),
                      std::to_string(Remaining()) + " unexpected bytes after " + std::string(what));
  }
}

void ByteReader::ExpectMagic(std::string_view magic, std::string_view what)
{
  itemStart_ = offset_;
  const auto expected = std::as_bytes(std::span(magic));
  // The size test comes first so that a short input is reported as bad magic and not as missing
  // bytes.
  if (Remaining() < expected.size() || !std::ranges::equal(Take(expected.size()), expected)) {
    Fail("not " + std::string(what) + " (bad magic)");
  }
}

void ByteReader::Fail(std::string reason) const
{
  throw FormatError(subject_, "byte " + std::to_string(itemStart_), std::move(reason));
}

std::span<const std::byte> ByteReader::Take(std::size_t count)
{
  // Comparing with the remainder avoids the overflow that adding a huge count to the offset could
  // cause.
  if (count > Remaining()) {
    Fail("needs " + std::to_string(count) + " bytes, only " + std::to_string(Remaining()) + " remain");
  }
  const auto out = bytes_.subspan(offset_, count);
  offset_ += count;
  return out;
}

// Bytes AC 02 give 0x2C, then 2 shifted left by 7: 44 + 256 = 300. A tenth byte that still has its
// top bit set leaves the loop and fails like an oversized one.
std::uint64_t ByteReader::TakeVarint()
{
  std::uint64_t value = 0;
  for (int i = 0; i < kMaxVarintBytes; ++i) {
    if (AtEnd()) {
      Fail("unexpected end of data in a length field");
    }
    const std::uint8_t byte = std::to_integer<std::uint8_t>(bytes_[offset_++]);
    const std::uint64_t group = byte & 0x7Fu;
    if (i == kMaxVarintBytes - 1 && group > 1) {
      break;  // the tenth group may hold only the 64th bit
    }
    value |= group << (7 * i);
    if ((byte & 0x80u) == 0) {
      return value;
    }
  }
  Fail("length field exceeds 64 bits");
}

}  // namespace content
