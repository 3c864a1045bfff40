#pragma once
// The history file of the older history screen: one line per publication, each line a flat
// comma-separated run of five-field records (file name with suffix, MD5, size, version, CRC),
// no separator after the last field. Lines end with "\n" ("\r\n" is read too); an empty line
// holds no records. Parse throws PublishError naming the line and the field for any text that
// is not such a file; Format refuses a name the format cannot carry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/publisher/HashData.h"

namespace publisher {

class HistoryFile {
public:
  // The lines of the file, in order, without their line ends.
  static std::vector<std::string> SplitLines(std::string_view text);
  // The records of one line; `lineNumber` (from 1) only names the line in errors.
  static std::vector<HashData> ParseLine(std::string_view line, std::size_t lineNumber);
  // Every record of every line, a later record of a name replacing an earlier one.
  static std::vector<HashData> ParseMerged(std::string_view text);

  static std::string FormatLine(const std::vector<HashData>& records);
  // The lines joined, each ended by "\n".
  static std::string FormatFile(const std::vector<std::string>& lines);
};

}  // namespace publisher
