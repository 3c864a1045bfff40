#pragma once
// Builds a DataTable from one table document with expat: the reader that decides for every
// document the fast reader (XmlTableReader) does not take on its own, and that words every
// refusal. Every element named like the table is a row, wherever it stands; its first
// attribute, whatever its name, is the row key (decimal signed 32-bit), every further
// attribute a column in document order. Other elements and all text
// are ignored. Names and values are interned in the given pool (shared by the tables the
// caller keeps together, so a text repeated across tables is stored once).
// Failures throw FormatError: subject "table <name>", location "line N", and the reason
// (malformed XML, a row without a key, a key that is not an integer, the same key twice,
// a document type declaration). No partial table is returned.
#include <memory>
#include <string_view>

#include "content_formats/DataTable.h"
#include "content_formats/StringPool.h"

namespace content {

class ExpatTableReader {
public:
  // `tableName` is the table's type name and the element name of its rows (for a language
  // table always "language"). Without a pool the table gets one of its own.
  static DataTable Read(std::string_view tableName, std::string_view xml,
                        std::shared_ptr<StringPool> strings = nullptr);
};

}  // namespace content
