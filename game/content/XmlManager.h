#pragma once
// The data tables: every table is a map from an integer row key to a row of named text
// cells, shared by the whole process. Lookups never fail: they answer none and log.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content_formats/DataTable.h"
#include "game/core/ManagerBase.h"

class XmlManager : public ManagerBase<XmlManager> {
public:
  enum class XmlType : std::uint8_t {
    language = 0,
    constantTemplate = 1,
    iphonex = 2,
    RechargeTemplate = 3,
    itemTemplate = 4,
    PostcardTemplate = 5,
    pointTemplate = 6,
    Dialog = 7,
  };
  static constexpr int EVENT_XML_DONE = -80001;

  static inline std::map<XmlType, std::shared_ptr<const content::DataTable>> xmlData;
  static inline bool loadFinish = false;

  static void SetTable(XmlType type, std::shared_ptr<const content::DataTable> table);
  static const content::DataTable* GetTable(XmlType type);
  static std::optional<std::string> GetValue(XmlType type, int key, std::string_view column);
  static std::string_view TypeName(XmlType type);

  // The archive entry name of the language table of the configured language.
  static std::string GetLanguageTableName();
  // The language table that follows the device's language.
  static std::string GetLanguageSysten();
};
