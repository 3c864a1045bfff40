/*
 * Turns the comma-separated list text into entries and back. Parse strips the editor's marks,
 * splits the text at every comma, then converts the fields four at a time and stores each entry
 * through Put. Parse and Put share one name check, which keeps every written name within a single
 * field.
 */
#include "content_formats/VersionList.h"

#include <optional>
#include <type_traits>

#include "base/DecimalText.h"
#include "content_formats/EditorText.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr std::size_t kFieldsPerEntry = 4;
constexpr const char* kFieldNames[kFieldsPerEntry] = {"name", "size", "version", "CRC"};

std::vector<std::string_view> SplitFields(std::string_view text)
{
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // At the last field comma is npos; the count then reaches past the end and substr stops there.
    // "a,,b" gives three fields, the middle one empty.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) {
      return fields;
    }
    start = comma + 1;
  }
}

std::string EntryField(std::size_t entry, std::size_t column)
{
  // Entries are counted from 1 in messages: entry 0, column 1 reads "entry 1, size".
  return "entry " + std::to_string(entry + 1) + ", " + kFieldNames[column];
}

template <class T>
T ParseField(std::string_view field, std::size_t entry, std::size_t column, std::string_view listName)
{
  const std::optional<T> value = base::ParseDecimal<T>(field);
  if (!value) {
    throw FormatError(std::string(listName), EntryField(entry, column),
                      FormatError::Quote(field) + " is not a decimal " +
                          (std::is_signed_v<T> ? "signed" : "unsigned") + " 32-bit integer");
  }
  return *value;
}

void CheckName(std::string_view name, std::string_view listName, const std::string& where)
{
  if (name.empty()) {
    throw FormatError(std::string(listName), where, "empty bundle name");
  }
  if (name.find_first_of(",\r\n") != std::string_view::npos) {
    throw FormatError(std::string(listName), where,
                      FormatError::Quote(name) + " holds a comma or a line break");
  }
}

}  // namespace

VersionList VersionList::Parse(std::string_view text, std::string_view listName)
{
  VersionList list;
  text = WithoutEditorMarks(text);
  // SplitFields gives one empty field for an empty text, which the count check below would refuse.
  if (text.empty()) {
    return list;
  }
  const std::vector<std::string_view> fields = SplitFields(text);
  // A comma after a single entry adds an empty fifth field and so fails here.
  if (fields.size() % kFieldsPerEntry != 0) {
    throw FormatError(std::string(listName), "",
                      std::to_string(fields.size()) + " fields, not a whole number of four-field entries");
  }
  for (std::size_t at = 0; at < fields.size(); at += kFieldsPerEntry) {
    const std::size_t entry = at / kFieldsPerEntry;
    // Checked before Put so that the error can name the entry. The braces below evaluate left to
    // right, so the first bad field is the one reported.
    CheckName(fields[at], listName, EntryField(entry, 0));
    list.Put({std::string(fields[at]), ParseField<std::int32_t>(fields[at + 1], entry, 1, listName),
              ParseField<std::int32_t>(fields[at + 2], entry, 2, listName),
              ParseField<std::uint32_t>(fields[at + 3], entry, 3, listName)});
  }
  return list;
}

std::string VersionList::ToString() const
{
  std::string text;
  for (const UpdateData& entry : entries_.Entries()) {
    // Names are never empty, so text is empty only before the first entry.
    if (!text.empty()) {
      text += ',';
    }
    text += entry.name + ',' + std::to_string(entry.size) + ',' + std::to_string(entry.version) + ',' +
            std::to_string(entry.crc);
  }
  return text;
}

void VersionList::Put(UpdateData entry)
{
  CheckName(entry.name, "version list", "");
  entries_.Put(std::move(entry));
}

}  // namespace content
