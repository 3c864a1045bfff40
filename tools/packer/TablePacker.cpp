/*
 * Checks a version id, loads the source tables, gathers warnings about text ids, and writes an
 * archive followed by a version file. The loaded documents feed both the warnings and the archive
 * entries, in the order TableSource::Load returns them. Faults in the id or the tables throw
 * before the first write, while warnings travel back in the result and do not stop the packing.
 */
#include "tools/packer/TablePacker.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "base/DecimalText.h"
#include "content_formats/TableArchive.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/TableSource.h"

namespace packer {

namespace {

std::set<std::int32_t> Keys(const content::DataTable& table)
{
  std::set<std::int32_t> keys;
  for (const auto& entry : table.Rows()) {
    keys.insert(entry.first);
  }
  return keys;
}

// Every language should carry the same ids; a gap shows the bare id on screen.
void CheckLanguages(const std::vector<TableDocument>& docs, std::vector<std::string>& warnings)
{
  // The union of the ids in all language tables, so no single language acts as the reference. With
  // ids {1, 2} in one and {2, 3} in another, the first is warned about 3 and the second about 1.
  std::set<std::int32_t> all;
  for (const auto& doc : docs) {
    if (doc.tableName == TableSource::kLanguageTable) {
      const auto keys = Keys(doc.table);
      all.insert(keys.begin(), keys.end());
    }
  }
  for (const auto& doc : docs) {
    if (doc.tableName != TableSource::kLanguageTable) {
      continue;
    }
    for (std::int32_t id : all) {
      if (doc.table.Find(id) == nullptr) {
        warnings.push_back(doc.file.string() + ": language id " + std::to_string(id) + " is missing");
      }
    }
  }
  // Item names and descriptions are text ids too.
  const auto items =
      std::find_if(docs.begin(), docs.end(), [](const auto& d) { return d.tableName == "itemTemplate"; });
  if (items == docs.end()) {
    return;
  }
  for (const auto& [key, row] : items->table.Rows()) {
    for (std::string_view column : {"name_i18n", "description_i18n"}) {
      // TableRules has already required both cells to be integers when the documents were loaded,
      // so a cell that does not parse needs no warning here. The id is looked up in the union: an
      // id present in just one language passes this test and is reported by the loop above for the
      // others.
      const auto id = base::ParseDecimal<std::int32_t>(row.Find(column).value_or(""));
      if (id && all.count(*id) == 0) {
        warnings.push_back(items->file.string() + ": item " + std::to_string(key) + " " + std::string(column) +
                           " " + std::to_string(*id) + " is in no language table");
      }
    }
  }
}

}  // namespace

void TablePacker::CheckId(std::string_view id)
{
  constexpr std::size_t kMaxId = 64;
  // "." and ".." consist of allowed characters but name folders, so they are refused by name.
  const bool good = !id.empty() && id.size() <= kMaxId && id != "." && id != ".." &&
                    std::all_of(id.begin(), id.end(), [](char c) {
                      // The ranges are spelled out so that the result does not depend on the
                      // locale, as std::isalnum would.
                      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
                    });
  if (!good) {
    // The quoted id is cut to 64 characters, which keeps the message short when the id is far too
    // long.
    throw PackError("table version id \"" + std::string(id.substr(0, kMaxId)) +
                    "\": use 1 to 64 letters, digits, '.', '_' or '-'");
  }
}

TablePackResult TablePacker::Pack(const std::filesystem::path& srcDir, std::string_view id,
                                  const std::filesystem::path& outDir)
{
  // The id becomes part of a file name below, so it is checked before any path is built from it.
  CheckId(id);
  const std::vector<TableDocument> docs = TableSource::Load(srcDir);
  TablePackResult result;
  CheckLanguages(docs, result.warnings);

  std::vector<content::TableArchive::Entry> entries;
  for (const auto& doc : docs) {
    entries.push_back({doc.entryName, doc.text});
    result.entries.push_back(doc.entryName);
  }
  // The suffix is appended as text because an id may hold dots: "1.2" gives "1.2.zip", where
  // replacing the extension would give "1.zip".
  result.archive = outDir / (std::string(id) + std::string(kArchiveSuffix));
  result.versionFile = outDir / std::string(kVersionFile);
  PackFiles::Write(result.archive, content::TableArchive::Write(entries));
  // Written last: a reader that sees the new id finds its archive already there.
  PackFiles::Write(result.versionFile, id);
  return result;
}

}  // namespace packer
