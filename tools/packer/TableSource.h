#pragma once
// The table documents of a source folder: every "*.xml" file in it (not below it) is one
// table, its file stem the archive entry name. A stem that starts with "language_" is a text
// table of one language (rows named "language"); any other stem must be one of the seven
// typed tables, and all seven must be there, since the client counts them.
// Every document is read with content::XmlTableReader and then checked by TableRules; the
// first fault throws PackError naming the file (and the line). Documents are returned with
// their text and parsed table; the tables share one string pool and live as long as a copy.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/DataTable.h"

namespace packer {

struct TableDocument {
  std::string entryName;  // archive entry: "itemTemplate", "language_en-ww"
  std::string tableName;  // row element: "itemTemplate", "language"
  std::filesystem::path file;
  std::string text;
  content::DataTable table;
};

class TableSource {
public:
  static constexpr std::string_view kLanguageTable = "language";
  static constexpr std::string_view kLanguagePrefix = "language_";
  // In the client's table order, after the language table.
  static constexpr std::array<std::string_view, 7> kTypedTables = {
      "constantTemplate", "iphonex", "RechargeTemplate", "itemTemplate", "PostcardTemplate",
      "pointTemplate",    "Dialog"};

  // Languages first (sorted by name), then the typed tables in the order above.
  static std::vector<TableDocument> Load(const std::filesystem::path& folder);
  // One document; its table name follows from the file stem as described above.
  static TableDocument LoadFile(const std::filesystem::path& file);
  // The language documents of a folder only (the packaged assets ship just these).
  static std::vector<std::filesystem::path> LanguageFiles(const std::filesystem::path& folder);

  // Throws PackError (naming `file`) for a stem that is neither a language nor a typed table.
  static std::string TableNameOf(std::string_view entryName, const std::filesystem::path& file);
};

}  // namespace packer
