#pragma once
// The data tables: every table is a map from an integer row key to a row of named text
// cells, shared by the whole process (xmlData owns them; a row or cell pointer handed out
// stays valid until that table is replaced by a later parse of the same type).
//
// Init() checks which table version the content server wants, downloads its archive into
// the persistent data folder when the copy there is not that version, parses it one table
// per frame and raises EVENT_XML_DONE once every table is present (before Init returns when
// nothing has to be fetched or parsed). Lookups never fail: they answer none and log.
//
// Failures: a failed download is retried, after a delay that grows to a few seconds, for as
// long as the server fails; with the build's content key, so is an archive whose signature is
// missing or wrong (SignedContent), which is deleted unread. An archive that cannot be read, or a table document in it that
// is bad data (malformed XML, a key that is not an integer, a key twice), is deleted, logged
// with the table and the reason, shown to the player as a head tip, and fetched again the
// same way. An archive that lacks tables is deleted and its missing tables logged; the
// ready event then waits for the next Init. ParseXml throws content::FormatError for a bad
// document and leaves the table it would have replaced as it was.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/DataRow.h"
#include "content_formats/DataTable.h"
#include "content_formats/StringPool.h"
#include "engine/net/WebRequest.h"
#include "engine/task/Task.h"
#include "game/content/LanguageEnum.h"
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
  static constexpr int kTypeCount = 8;
  static constexpr int EVENT_XML_DONE = -80001;
  // The preference key of the table version whose archive was last parsed completely.
  static constexpr const char* kVersionKey = "tableversion";
  // The archive's file in the persistent data folder.
  static constexpr const char* kArchiveFile = "xml.zip";

  static inline std::map<XmlType, std::shared_ptr<const content::DataTable>> xmlData;
  static inline bool loadFinish = false;

  bool isLoaded = false;
  int MaxCount = 0;
  int nowCount = 0;
  std::vector<XmlType> xmlList;

  // Starts the table check; a load still running from an earlier Init is dropped.
  void Init() override;
  void LoadXml();

  // Parses one table document and stores it as the table of `type`, replacing any table
  // there. Names and values share the pool of the archive being loaded.
  static void ParseXml(XmlType type, std::string_view text);
  static void SetTable(XmlType type, std::shared_ptr<const content::DataTable> table);

  // None when the table is not loaded; writes nothing to the log.
  static const content::DataTable* GetTable(XmlType type);
  // None (with error log lines) when the table or the row is missing.
  static const content::DataRow* GetRow(XmlType type, int key, bool isLogError = true);
  // None (with a warning when isLogError) when the table, the row or the column is missing.
  static std::optional<std::string> GetValue(XmlType type, int key, std::string_view column,
                                             bool isLogError = true);

  static std::string_view TypeName(XmlType type);
  static std::optional<XmlType> TypeOf(std::string_view name);

  // The archive entry name of the language table of the configured language.
  static std::string GetLanguageTableName();
  // The language table that follows the device's language.
  static std::string GetLanguageSysten();
  // The device's language as sent to the game server (English when it has no match).
  static LanguageEnum GetSystemLanguage();

  // Seconds to wait before the next attempt after `failures` attempts in a row failed:
  // a quarter second, doubling up to four seconds.
  static double RetryDelay(int failures);

private:
  enum class LoadResult { Done, CountMismatch, BadData };

  engine::Task CheckTable();
  engine::Task DownLoadXml();
  void Finish(const std::string& id);
  void DropBadArchive(const std::string& what, const std::string& reason);

  LoadResult lastLoad_ = LoadResult::Done;
  // The archive download in flight, aborted when a newer Init starts over.
  std::shared_ptr<engine::WebRequest> download_;
  // The pool every ParseXml interns into; a fresh one per archive, so the strings of
  // replaced tables go with them.
  static inline std::shared_ptr<content::StringPool> strings_;
};
