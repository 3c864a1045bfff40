/*
 * Maps the XML files of a folder to table documents and puts them in the order the archive uses.
 * Read does the work for one file: its stem gives the table name, the text is parsed under that
 * name, and TableRules checks the result. Load runs Read over the folder with one shared string
 * pool, sorts the documents into languages and typed tables, and then requires at least one
 * language and the full typed set.
 */
#include "tools/packer/TableSource.h"

#include <algorithm>
#include <memory>

#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/TableRules.h"

namespace packer {

namespace {

bool IsLanguage(std::string_view entryName)
{
  // The prefix alone is not enough: "language_" has no language after it, so TableNameOf refuses
  // it.
  return entryName.starts_with(TableSource::kLanguagePrefix) &&
         entryName.size() > TableSource::kLanguagePrefix.size();
}

bool IsTableFile(const std::filesystem::path& file)
{
  // The comparison is case sensitive, so a file ending in ".XML" is skipped.
  return file.extension() == ".xml";
}

TableDocument Read(const std::filesystem::path& file, const std::shared_ptr<content::StringPool>& strings)
{
  const std::string entryName = file.stem().string();
  // The name is settled before the file is read, so a stray XML file is refused for its name,
  // whatever it contains.
  std::string tableName = TableSource::TableNameOf(entryName, file);
  std::string text = PackFiles::ReadText(file);
  try {
    content::DataTable table = content::XmlTableReader::Read(tableName, text, strings);
    // The name and text are moved only here, after the reader has used both, and the rules run on
    // the finished document.
    TableDocument doc{entryName, std::move(tableName), file, std::move(text), std::move(table)};
    TableRules::Check(doc);
    return doc;
  } catch (const content::FormatError& e) {
    // Same shape as every packer message: the file and line first, then the table.
    const std::string where = e.Location().empty() ? file.string() : file.string() + ", " + e.Location();
    throw PackError(where + ": " + e.Subject() + ": " + e.Reason());
  }
}

}  // namespace

// All languages share one table name: "language_en-ww" gives "language", while "itemTemplate"
// gives itself.
std::string TableSource::TableNameOf(std::string_view entryName, const std::filesystem::path& file)
{
  if (IsLanguage(entryName)) {
    return std::string(kLanguageTable);
  }
  if (std::find(kTypedTables.begin(), kTypedTables.end(), entryName) != kTypedTables.end()) {
    return std::string(entryName);
  }
  throw PackError(file, "\"" + std::string(entryName) +
                            "\" is not a table name (a typed table such as itemTemplate, or language_<id>)");
}

TableDocument TableSource::LoadFile(const std::filesystem::path& file)
{
  // A single document gets a string pool of its own, as there are no other tables to share with.
  return Read(file, std::make_shared<content::StringPool>());
}

std::vector<TableDocument> TableSource::Load(const std::filesystem::path& folder)
{
  auto strings = std::make_shared<content::StringPool>();
  std::vector<TableDocument> languages;
  std::vector<TableDocument> typed;
  // Files that are not XML are skipped, but an XML file with an unknown stem makes Read throw and
  // ends the load.
  for (const auto& file : PackFiles::FilesIn(folder)) {
    if (!IsTableFile(file)) {
      continue;
    }
    TableDocument doc = Read(file, strings);
    (doc.tableName == kLanguageTable ? languages : typed).push_back(std::move(doc));
  }
  if (languages.empty()) {
    throw PackError(folder, "no language table (language_<id>.xml)");
  }
  std::vector<TableDocument> out = std::move(languages);
  // Walking the fixed list, not the files found, sets the order and reveals a missing table.
  // Nothing in `typed` is left behind, because TableNameOf let only names from this list through.
  for (std::string_view name : kTypedTables) {
    auto it =
        std::find_if(typed.begin(), typed.end(), [&](const TableDocument& d) { return d.entryName == name; });
    if (it == typed.end()) {
      throw PackError(folder,
                      "the table " + std::string(name) + " (" + std::string(name) + ".xml) is missing");
    }
    out.push_back(std::move(*it));
  }
  return out;
}

// Goes by file names alone: nothing is opened or checked, other XML files are passed over without
// an error, and a folder without languages gives an empty list.
std::vector<std::filesystem::path> TableSource::LanguageFiles(const std::filesystem::path& folder)
{
  std::vector<std::filesystem::path> out;
  for (const auto& file : PackFiles::FilesIn(folder)) {
    if (IsTableFile(file) && IsLanguage(file.stem().string())) {
      out.push_back(file);
    }
  }
  return out;
}

}  // namespace packer
