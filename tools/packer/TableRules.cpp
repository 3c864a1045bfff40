/*
 * Checks the cells of a parsed table, row by row, against rules chosen by the table's name. Check
 * wraps each row in a RowCheck, and CheckRow picks the rule function, which reads cells through
 * Need and its variants and ends in Fail at the first fault. The first pass runs without line
 * numbers; after a fault the document is parsed again with expat to map keys to lines, and the
 * same row is checked once more so that the error can name its line.
 */
#include "tools/packer/TableRules.h"

#include <expat.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/DecimalText.h"
#include "tools/packer/PackError.h"

namespace packer {

namespace {

// Row key → line of its element. The document has already been read by XmlTableReader, so
// this second pass only looks up lines for messages and cannot meet new faults.
struct LineState {
  // The start handler needs the parser to ask for the current line, as expat passes it only the
  // user data.
  XML_Parser parser = nullptr;
  std::string_view rowElement;
  std::unordered_map<std::string, long> lines;
};

void OnStart(void* userData, const XML_Char* name, const XML_Char** attributes)
{
  auto* state = static_cast<LineState*>(userData);
  // Expat gives attributes as name, value, name, value, ending in null, so attributes[1] is the
  // value of the first attribute, which is taken as the row key.
  if (state->rowElement == name && attributes[0] != nullptr) {
    // emplace does not overwrite, so for a repeated key the line of its first element is kept.
    state->lines.emplace(attributes[1], static_cast<long>(XML_GetCurrentLineNumber(state->parser)));
  }
}

std::unordered_map<std::string, long> RowLines(const TableDocument& doc)
{
  LineState state;
  state.parser = XML_ParserCreate(nullptr);
  // Without a parser the map is empty, and Fail then reports the fault without a line.
  if (state.parser == nullptr) {
    return {};
  }
  state.rowElement = doc.tableName;
  // The handler writes into `state` through this pointer, so `state` must stay in place until
  // parsing ends.
  XML_SetUserData(state.parser, &state);
  XML_SetStartElementHandler(state.parser, OnStart);
  // Documents are small sources; past the int range lines are simply not found.
  if (doc.text.size() < std::size_t{1} << 30) {
    XML_Parse(state.parser, doc.text.data(), static_cast<int>(doc.text.size()), XML_TRUE);
  }
  XML_ParserFree(state.parser);
  // `lines` is a member of a local, not a local itself, so without the move the map would be
  // copied.
  return std::move(state.lines);
}

// Gives one part more than there are separators and keeps empty parts: "a@@b" gives "a", "" and
// "b", and an empty text gives one empty part. The parts are views into `text` and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    start = at + 1;
  }
}

// from_chars ignores the locale and stops at the first character it cannot use, so the end pointer
// must be compared too: "1.5" passes, "1.5x" stops at the x and fails. Leading spaces and a
// leading "+" are refused.
bool IsNumber(std::string_view text)
{
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool IsInteger(std::string_view text)
{
  return base::ParseDecimal<std::int32_t>(text).has_value();
}

// Exactly two integers: "12,40" passes, while "12" has one part and "1,2,3" has three.
bool IsPoint(std::string_view text)
{
  const auto parts = Split(text, ',');
  return parts.size() == 2 && IsInteger(parts[0]) && IsInteger(parts[1]);
}

// One row together with what is needed to report a fault in it. It holds references to the
// document, the row and the line map, so it must not outlive them; Check builds a fresh one for
// each row.
class RowCheck {
public:
  RowCheck(const TableDocument& doc, std::int32_t key, const content::DataRow& row,
           const std::unordered_map<std::string, long>& lines)
      : doc_(doc), key_(key), row_(row), lines_(lines)
  {
  }

  // It does not return, so code after a call may rely on the tested condition; Need dereferences
  // its value on that ground. When the key is not in the map, the fault is thrown all the same,
  // just without a line.
  [[noreturn]] void Fail(const std::string& reason) const
  {
    const auto it = lines_.find(std::to_string(key_));
    const std::string what = doc_.tableName + " row " + std::to_string(key_) + ": " + reason;
    if (it == lines_.end()) {
      throw PackError(doc_.file, what);
    }
    throw PackError(doc_.file, it->second, what);
  }

  // Tests only that the column is present; the content is left to NeedInteger, NeedNumber or the
  // calling rule.
  std::string_view Need(std::string_view column) const
  {
    const auto value = row_.Find(column);
    if (!value) {
      Fail("the column " + std::string(column) + " is missing");
    }
    return *value;
  }

  void NeedInteger(std::string_view column) const
  {
    const std::string_view value = Need(column);
    if (!IsInteger(value)) {
      Fail("the column " + std::string(column) + " must be a decimal integer, not \"" + std::string(value) +
           "\"");
    }
  }

  void NeedNumber(std::string_view column) const
  {
    const std::string_view value = Need(column);
    if (!IsNumber(value)) {
      Fail("the column " + std::string(column) + " must be a decimal number, not \"" + std::string(value) +
           "\"");
    }
  }

  std::optional<std::string_view> Find(std::string_view column) const { return row_.Find(column); }

private:
  const TableDocument& doc_;
  std::int32_t key_;
  const content::DataRow& row_;
  const std::unordered_map<std::string, long>& lines_;
};

void CheckItem(const RowCheck& row)
{
  for (std::string_view column : {"type", "name_i18n", "description_i18n", "itemshow", "price"}) {
    row.NeedInteger(column);
  }
  row.Need("icon");
}

void CheckPostcard(const RowCheck& row)
{
  row.Need("mappic");
  for (int k = 1; k <= 5; ++k) {
    const std::string pic = "pic" + std::to_string(k);
    const std::string point = "picpoint" + std::to_string(k);
    const auto picValue = row.Find(pic);
    const auto pointValue = row.Find(point);
    // Each of the five pairs is optional as a whole, but half a pair is a fault: pic2 without
    // picpoint2 stops here, while a row with neither passes.
    if (picValue.has_value() != pointValue.has_value()) {
      row.Fail(pic + " and " + point + " go together: one of them is missing");
    }
    if (pointValue && !IsPoint(*pointValue)) {
      row.Fail("the column " + point + " must be two integers \"x,y\", not \"" + std::string(*pointValue) +
               "\"");
    }
  }
}

void CheckDialog(const RowCheck& row)
{
  // Line k is shown with face k, so both lists must have the same length.
  const auto lines = Split(row.Need("dialog"), '@').size();
  const auto faces = Split(row.Need("expressIcon"), '@').size();
  if (lines != faces) {
    row.Fail(std::to_string(lines) + " dialog lines but " + std::to_string(faces) + " faces in expressIcon");
  }
}

void CheckRow(const TableDocument& doc, const RowCheck& row)
{
  const std::string& t = doc.tableName;
  // The names are compared exactly. A table without a branch here, such as iphonex, has no column
  // rules and passes.
  if (t == "language") {
    row.Need("name");
  } else if (t == "constantTemplate") {
    row.Need("value");
  } else if (t == "RechargeTemplate") {
    row.NeedInteger("ProductID");
  } else if (t == "itemTemplate") {
    CheckItem(row);
  } else if (t == "PostcardTemplate") {
    CheckPostcard(row);
  } else if (t == "pointTemplate") {
    row.NeedNumber("x");
    row.NeedNumber("y");
    row.Need("address");
  } else if (t == "Dialog") {
    CheckDialog(row);
  }
}

}  // namespace

void TableRules::Check(const TableDocument& doc)
{
  std::optional<std::unordered_map<std::string, long>> lines;
  const std::unordered_map<std::string, long> none;
  for (const auto& [key, row] : doc.table.Rows()) {
    try {
      CheckRow(doc, RowCheck(doc, key, row, none));
    } catch (const PackError&) {
      // Only a faulty table pays for the second parse that finds the line.
      lines = RowLines(doc);
      // The row and the rules are unchanged, so this call meets the same fault and throws it with
      // the line. The rethrow below is reached only if it did not, and keeps the first error from
      // being lost.
      CheckRow(doc, RowCheck(doc, key, row, *lines));
      throw;
    }
  }
}

}  // namespace packer
