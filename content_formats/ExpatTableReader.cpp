#include "content_formats/ExpatTableReader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "base/DecimalText.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

// XML_Parse takes an int length. A document given whole is parsed in place; one fed in parts
// would be copied into the parser's own buffer.
constexpr std::size_t kFeedBytes = INT_MAX;

// Everything the expat callbacks need; a failure inside one is kept here and the parser
// stopped, because an exception must not unwind through expat's C frames.
struct ParseState {
  XML_Parser parser = nullptr;
  std::string_view rowElement;
  StringPool* strings = nullptr;
  DataTable* table = nullptr;
  std::string_view xml;
  // The byte offset of each row, in row order: only read to report a repeated key. (Asking
  // expat for the line of every row would make it count the newlines of the whole document.)
  std::vector<std::size_t> rowOffsets;
  // The column names of the last row: rows repeat them in the same order, so most names
  // are found here without hashing them again.
  std::vector<std::string_view> lastNames;
  // The values of the row being added, with their hashes.
  std::vector<std::pair<std::string_view, std::uint64_t>> values;
  std::exception_ptr failure;

  unsigned long Line() const { return static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)); }

  FormatError Error(std::string reason) const
  {
    return FormatError("table " + table->Name(), "line " + std::to_string(Line()), std::move(reason));
  }
  [[noreturn]] void Fail(std::string reason) const { throw Error(std::move(reason)); }

  std::string_view ColumnName(std::size_t index, const char* name)
  {
    if (index < lastNames.size() && std::strcmp(lastNames[index].data(), name) == 0) {
      return lastNames[index];
    }
    const std::string_view interned = strings->Intern(name);
    if (index < lastNames.size()) {
      lastNames[index] = interned;
    } else {
      lastNames.push_back(interned);
    }
    return interned;
  }

  void AddRow(const XML_Char** attributes)
  {
    if (attributes[0] == nullptr) {
      Fail("row has no key attribute");
    }
    const std::string_view keyText = attributes[1];
    const auto key = base::ParseDecimal<std::int32_t>(keyText);
    if (!key) {
      Fail("row key " + FormatError::Quote(keyText) + " is not a decimal 32-bit integer");
    }
    std::size_t columns = 0;
    while (attributes[2 + 2 * columns] != nullptr) {
      ++columns;
    }
    // Values first prepared together, then interned: their lookups overlap in memory.
    values.clear();
    for (std::size_t i = 0; i < columns; ++i) {
      const std::string_view value = attributes[3 + 2 * i];
      values.push_back({value, strings->Prepare(value)});
    }
    DataRow row;
    row.Reserve(columns);
    for (std::size_t i = 0; i < columns; ++i) {
      row.Add(ColumnName(i, attributes[2 + 2 * i]), strings->Intern(values[i].first, values[i].second));
    }
    if (!table->Insert(*key, std::move(row))) {
      const auto& rows = table->Rows();
      const auto first =
          std::find_if(rows.begin(), rows.end(), [&](const auto& entry) { return entry.first == *key; });
      const std::size_t offset = rowOffsets[static_cast<std::size_t>(first - rows.begin())];
      const auto line = 1 + std::count(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
      Fail("row key " + std::to_string(*key) + " appears twice (first on line " + std::to_string(line) + ")");
    }
    rowOffsets.push_back(static_cast<std::size_t>(XML_GetCurrentByteIndex(parser)));
  }

  void Stop(std::exception_ptr error)
  {
    if (!failure) {
      failure = std::move(error);
    }
    XML_StopParser(parser, XML_FALSE);
  }
};

void OnStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
  auto* state = static_cast<ParseState*>(userData);
  if (state->failure || state->rowElement != name) {
    return;
  }
  try {
    state->AddRow(attributes);
  } catch (...) {
    state->Stop(std::current_exception());  // rethrown once expat has returned
  }
}

// Tables never need a DTD; refusing it keeps entity expansion out of the reader entirely.
void OnDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
  auto* state = static_cast<ParseState*>(userData);
  state->Stop(std::make_exception_ptr(state->Error("document type declarations are not allowed")));
}

// Owns the expat parser, so every exit path frees it.
class Parser {
public:
  Parser() : parser_(XML_ParserCreate(nullptr))
  {
    if (parser_ == nullptr) {
      throw std::bad_alloc();
    }
  }
  ~Parser() { XML_ParserFree(parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  XML_Parser Get() const { return parser_; }

private:
  XML_Parser parser_;
};

}  // namespace

DataTable ExpatTableReader::Read(std::string_view tableName, std::string_view xml,
                               std::shared_ptr<StringPool> strings)
{
  if (!strings) {
    strings = std::make_shared<StringPool>();
  }
  DataTable table{std::string(tableName), strings};
  Parser parser;
  ParseState state;
  state.parser = parser.Get();
  state.rowElement = tableName;
  state.xml = xml;
  state.strings = strings.get();
  state.table = &table;
  XML_SetUserData(parser.Get(), &state);
  XML_SetStartElementHandler(parser.Get(), OnStartElement);
  XML_SetStartDoctypeDeclHandler(parser.Get(), OnDoctype);

  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(kFeedBytes, xml.size() - offset);
    const bool last = offset + length == xml.size();
    const XML_Status status = XML_Parse(parser.Get(), xml.data() + offset, static_cast<int>(length), last);
    if (state.failure) {
      std::rethrow_exception(state.failure);
    }
    if (status != XML_STATUS_OK) {
      state.Fail(std::string("malformed XML (") + XML_ErrorString(XML_GetErrorCode(parser.Get())) + ")");
    }
    offset += length;
  } while (offset < xml.size());
  return table;
}

}  // namespace content
