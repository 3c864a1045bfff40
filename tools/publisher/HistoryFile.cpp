/*
 * Reads and writes the comma-separated history text. Reading goes from SplitLines to ParseLine,
 * and ParseMerged folds the records of all lines into a HashDictionary, so it returns one record
 * per name. FormatLine and FormatFile go the other way and refuse text that would break the field
 * layout.
 */
#include "tools/publisher/HistoryFile.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "base/DecimalText.h"
#include "tools/publisher/HashDictionary.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

constexpr std::size_t kFieldsPerRecord = 5;

// Records are counted from 0 in the code and from 1 in the message.
std::string Where(std::size_t lineNumber, std::size_t record, std::string_view field)
{
  return "history file, line " + std::to_string(lineNumber) + ", record " + std::to_string(record + 1) + ", " +
         std::string(field);
}

template <class T>
T ParseNumber(std::string_view text, std::size_t lineNumber, std::size_t record, std::string_view field)
{
  const std::optional<T> value = base::ParseDecimal<T>(text);
  bool negative = false;
  // Signed types would let "-5" through as a valid decimal, so a negative value is refused here;
  // unsigned types need no such test.
  if constexpr (std::is_signed_v<T>) {
    negative = value && *value < 0;
  }
  if (!value || negative) {
    throw PublishError(Where(lineNumber, record, field) + ": \"" + std::string(text.substr(0, 40)) +
                       "\" is not a decimal number in range");
  }
  return *value;
}

}  // namespace

// The end of the last line opens no further line: "a\n\nb\n" gives "a", "" and "b". Keeping the
// empty line keeps the line numbers in errors right.
std::vector<std::string> HistoryFile::SplitLines(std::string_view text)
{
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a line end is taken too: find then returns npos, which min cuts to the
    // text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<HashData> HistoryFile::ParseLine(std::string_view line, std::size_t lineNumber)
{
  std::vector<HashData> records;
  // Without this an empty line would split into one empty field and fail the five-field test.
  if (line.empty()) {
    return records;
  }
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // At the last field comma is npos, and the huge count makes substr take the rest of the line.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // Ten fields make two records, starting at 0 and 5. A trailing comma adds an empty field, and 11
  // % 5 = 1 is refused.
  if (fields.size() % kFieldsPerRecord != 0) {
    throw PublishError("history file, line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                       " fields, not a whole number of five-field records");
  }
  for (std::size_t at = 0; at < fields.size(); at += kFieldsPerRecord) {
    const std::size_t record = at / kFieldsPerRecord;
    if (fields[at].empty()) {
      throw PublishError(Where(lineNumber, record, "name") + ": empty file name");
    }
    HashData entry;
    entry.name = std::string(fields[at]);
    entry.MD5 = std::string(fields[at + 1]);
    entry.size = ParseNumber<std::int64_t>(fields[at + 2], lineNumber, record, "size");
    entry.version = ParseNumber<std::int32_t>(fields[at + 3], lineNumber, record, "version");
    entry.CRC = ParseNumber<std::uint32_t>(fields[at + 4], lineNumber, record, "CRC");
    records.push_back(std::move(entry));
  }
  return records;
}

std::vector<HashData> HistoryFile::ParseMerged(std::string_view text)
{
  HashDictionary merged;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (HashData& entry : ParseLine(lines[i], i + 1)) {
      merged.Put(std::move(entry));
    }
  }
  return merged.Entries();
}

std::string HistoryFile::FormatLine(const std::vector<HashData>& records)
{
  std::string line;
  for (const HashData& entry : records) {
    // A comma or line end inside a name or digest would shift the fields when the line is read
    // back.
    if (entry.name.empty() || entry.name.find_first_of(",\r\n") != std::string::npos ||
        entry.MD5.find_first_of(",\r\n") != std::string::npos) {
      throw PublishError("the file name \"" + entry.name.substr(0, 80) + "\" cannot be written to the history file");
    }
    line += entry.name + ',' + entry.MD5 + ',' + std::to_string(entry.size) + ',' + std::to_string(entry.version) +
            ',' + std::to_string(entry.CRC) + ',';
  }
  // Each record ends with a comma, so the last one is taken off; with no records there is none to
  // take.
  if (!line.empty()) {
    line.pop_back();
  }
  return line;
}

std::string HistoryFile::FormatFile(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines) {
    text += line + '\n';
  }
  return text;
}

}  // namespace publisher
