#pragma once
// Builds a DataTable from one table document. Every element named like the table is a row,
// wherever it stands; its first attribute, whatever its name, is the row key (decimal signed
// 32-bit), every further attribute a column in document order. Other elements and all text
// are ignored. Names and values are interned in the given pool (shared by the tables the
// caller keeps together, so a text repeated across tables is stored once).
//
// Tables are read by a scanner of their own, in one pass over the document, that takes only
// what it can tell is well-formed XML 1.0 in UTF-8 (no document type, ASCII names, the
// predefined entities and character references, comments): the shape every table has. Any
// other document, and any fault, goes to ExpatTableReader, which decides and words the
// refusal, so that both readers refuse exactly the same documents and build the same tables.
// Failures throw FormatError: subject "table <name>", location "line N", and the reason
// (malformed XML, a row without a key, a key that is not an integer, the same key twice,
// a document type declaration). No partial table is returned.
#include <memory>
#include <optional>
#include <string_view>

#include "content_formats/DataTable.h"
#include "content_formats/StringPool.h"

namespace content {

class XmlTableReader {
public:
  // `tableName` is the table's type name and the element name of its rows (for a language
  // table always "language"). Without a pool the table gets one of its own.
  static DataTable Read(std::string_view tableName, std::string_view xml,
                        std::shared_ptr<StringPool> strings = nullptr);

  // The scanner alone: the table, or none for a document it leaves to expat (strings it
  // interned before it gave up stay in the pool). For tests and fuzzing.
  static std::optional<DataTable> ReadFast(std::string_view tableName, std::string_view xml,
                                           const std::shared_ptr<StringPool>& strings);
};

}  // namespace content
