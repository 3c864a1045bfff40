/*
 * Parses, edits and prints a list of bundle checksums keyed by file name stem. Parse, Put and Find
 * all reduce names through Stem, so a full file name and its bare stem reach the same entry.
 * CheckStem guards both ways in, so ToString's lines split back into the same two fields.
 */
#include "content_formats/ChecksumList.h"

#include <algorithm>

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr const char* kSubject = "checksum list";

void CheckStem(std::string_view stem, const std::string& where)
{
  if (stem.empty()) {
    throw FormatError(kSubject, where, "empty bundle name");
  }
  if (stem.find_first_of(",\r\n") != std::string_view::npos) {
    throw FormatError(kSubject, where, FormatError::Quote(stem) + " holds a comma or a line break");
  }
}

}  // namespace

ChecksumList ChecksumList::Parse(std::string_view text)
{
  ChecksumList list;
  std::size_t lineNumber = 0;
  // A last line without a line feed ends at the text's size, and stepping past that ends the loop.
  // Text that ends in a line feed yields one more empty line, which has no comma and is skipped.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos) {
      continue;
    }
    const std::string where = "line " + std::to_string(lineNumber);
    const std::string_view stem = Stem(line.substr(0, comma));
    const std::string_view crcText = line.substr(comma + 1);
    CheckStem(stem, where);
    const auto crc = base::ParseDecimal<std::uint32_t>(crcText);
    if (!crc) {
      throw FormatError(kSubject, where,
                        "CRC " + FormatError::Quote(crcText) + " is not a decimal unsigned 32-bit integer");
    }
    // Two files that differ only after the first dot, such as "pet_a.x" and "pet_a.y", share a
    // stem and count as a repeat.
    if (!list.entries_.emplace(std::string(stem), *crc).second) {
      throw FormatError(kSubject, where, "bundle " + FormatError::Quote(stem) + " is listed twice");
    }
  }
  return list;
}

std::string ChecksumList::ToString() const
{
  std::string text;
  for (const auto& [stem, crc] : entries_) {
    text += stem + ',' + std::to_string(crc) + '\n';
  }
  return text;
}

void ChecksumList::Put(std::string_view fileName, std::uint32_t crc)
{
  const std::string_view stem = Stem(fileName);
  CheckStem(stem, "");
  entries_.insert_or_assign(std::string(stem), crc);
}

std::optional<std::uint32_t> ChecksumList::Find(std::string_view fileName) const
{
  const auto found = entries_.find(Stem(fileName));
  if (found == entries_.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::string_view ChecksumList::Stem(std::string_view fileName)
{
  // Without a dot, find gives npos and the whole name is kept; a name that starts with a dot gives
  // an empty stem.
  return fileName.substr(0, fileName.find('.'));
}

}  // namespace content
