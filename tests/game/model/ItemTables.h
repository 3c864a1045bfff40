#pragma once
// Small item and language tables for the model tests.
#include <memory>
#include <string>

#include "content_formats/XmlTableReader.h"
#include "game/content/XmlManager.h"

namespace lumo::test {

// One item row with every column the model reads; name and description point at the
// language rows -id and -(id + 1).
inline std::string ItemRow(int id, int type, int itemshow = 0, int price = 10, const std::string& extra = "")
{
  const std::string key = std::to_string(id);
  return "<itemTemplate id=\"" + key + "\" type=\"" + std::to_string(type) + "\" name_i18n=\"-" + key +
         "\" icon=\"icon_" + key + "\" description_i18n=\"-" + std::to_string(id + 1) + "\" itemshow=\"" +
         std::to_string(itemshow) + "\" price=\"" + std::to_string(price) + "\" " + extra + "/>";
}

inline void InstallItemTable(const std::string& rows)
{
  XmlManager::SetTable(XmlManager::XmlType::itemTemplate,
                       std::make_shared<content::DataTable>(
                           content::XmlTableReader::Read("itemTemplate", "<root>" + rows + "</root>")));
}

inline void InstallLanguageTable(const std::string& rows)
{
  XmlManager::SetTable(XmlManager::XmlType::language,
                       std::make_shared<content::DataTable>(
                           content::XmlTableReader::Read("language", "<root>" + rows + "</root>")));
}

}  // namespace lumo::test
