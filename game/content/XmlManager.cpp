#include "game/content/XmlManager.h"

#include <array>

#include "engine/device/DeviceInfo.h"
#include "game/core/Config.h"

void XmlManager::SetTable(XmlType type, std::shared_ptr<const content::DataTable> table)
{
  xmlData[type] = std::move(table);
}

const content::DataTable* XmlManager::GetTable(XmlType type)
{
  auto it = xmlData.find(type);
  return it == xmlData.end() ? nullptr : it->second.get();
}

std::optional<std::string> XmlManager::GetValue(XmlType type, int key, std::string_view column)
{
  const content::DataTable* table = GetTable(type);
  if (table == nullptr) {
    return std::nullopt;
  }
  auto value = table->FindValue(key, column);
  if (!value) {
    return std::nullopt;
  }
  return std::string(*value);
}

std::string_view XmlManager::TypeName(XmlType type)
{
  static constexpr std::array<std::string_view, 8> kNames = {"language",       "constantTemplate", "iphonex",
                                                            "RechargeTemplate", "itemTemplate",     "PostcardTemplate",
                                                            "pointTemplate",    "Dialog"};
  const auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::string XmlManager::GetLanguageTableName()
{
  static constexpr std::array<std::string_view, 22> kTables = {
      "",               "language_zh-cn", "language_en-ww", "language_zh-hk", "language_JA-JP", "language_ko-jr",
      "language_vi",    "language_fr_FR", "language_de-DE", "language_es-ES", "language_it-IT", "language_nl_NL",
      "language_nb-NO", "language_pt-PT", "language_tr-TR", "language_fi-FI", "language_ru-RU", "language_ar",
      "language_fa",    "language_id-ID", "language_ms-MY", "language_th-TH"};
  const int language = Config::Instance().language();
  if (language == 0) {
    return GetLanguageSysten();
  }
  if (language < 0 || static_cast<std::size_t>(language) >= kTables.size()) {
    return "language";
  }
  return std::string(kTables[static_cast<std::size_t>(language)]);
}

std::string XmlManager::GetLanguageSysten()
{
  using engine::SystemLanguage;
  switch (engine::DeviceInfo::Current().systemLanguage) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return "language_zh-cn";
    case SystemLanguage::Japanese: return "language_JA-JP";
    case SystemLanguage::Korean: return "language_ko-jr";
    case SystemLanguage::ChineseTraditional: return "language_zh-hk";
    default: return "language_en-ww";
  }
}
