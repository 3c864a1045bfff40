#pragma once
// The checksum list "CRC" of a bundle build: text lines, and every line that splits at ","
// into exactly two fields is an entry: a bundle file name, keyed by its stem (the name up to
// its first "."), and its CRC in decimal. Every other line is ignored; a trailing "\r" is
// dropped, so lists written on Windows read the same. A stem listed twice, an empty stem or a
// CRC that is not a decimal unsigned 32-bit number throws FormatError naming the line.
// Find is a lookup: none when the stem is not listed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace content {

class ChecksumList {
public:
  static ChecksumList Parse(std::string_view text);
  // One "stem,crc" line per entry, sorted by stem, each ended by "\n".
  std::string ToString() const;

  // `fileName` may be a stem or a full file name ("pet_a.assetpk" is stored as "pet_a").
  // Adds or replaces; throws FormatError for an empty stem or one holding "," or a line break.
  void Put(std::string_view fileName, std::uint32_t crc);
  std::optional<std::uint32_t> Find(std::string_view fileName) const;

  // The bundle name a file is listed under: the text up to its first ".".
  static std::string_view Stem(std::string_view fileName);

  const std::map<std::string, std::uint32_t, std::less<>>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }

private:
  std::map<std::string, std::uint32_t, std::less<>> entries_;
};

}  // namespace content
