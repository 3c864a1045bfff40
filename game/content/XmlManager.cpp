/*
 * Keeps the game's data tables in memory, indexed by type, and brings them up to the table version
 * the server names. LoadXml starts the CheckTable coroutine, which settles the version id,
 * downloads the archive when the stored id or the file does not match, and hands over to
 * DownLoadXml to parse one entry per frame into xmlData. Finish stores the id and raises
 * EVENT_XML_DONE. A failed download, a refused signature or bad data sends CheckTable round again
 * after a delay, while an archive with the wrong number of tables ends the check. Init must run
 * first, since it sets the MaxCount that the load compares against.
 */
#include "game/content/XmlManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "content_formats/EditorText.h"
#include "content_formats/FormatError.h"
#include "content_formats/TableArchive.h"
#include "content_formats/XmlTableReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RequestWait.h"
#include "engine/task/Wait.h"
#include "game/content/DownloadData.h"
#include "game/content/SignedContent.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/core/GameText.h"
#include "game/core/SaveManager.h"
#include "game/core/StartUpReport.h"
#include "game/net/NetData.h"

namespace {

// The position is the XmlType value, and TypeOf compares archive entry names with these texts
// exactly, case included. A new type needs its name at the matching position.
constexpr std::array<std::string_view, XmlManager::kTypeCount> kTypeNames = {
    "language",         "constantTemplate", "iphonex",       "RechargeTemplate",
    "itemTemplate",     "PostcardTemplate", "pointTemplate", "Dialog"};

constexpr int kStateTableCheck = 5;
constexpr int kStateTableLoad = 6;

// Shown while a broken archive is fetched again, so the player is never left waiting
// without a word.
constexpr const char* kBrokenTablesTip = "游戏数据有误，正在重新下载，请稍候";
// An archive without every table is fetched again at the next login.
constexpr const char* kMissingTablesTip = "游戏数据不完整，请重新登录";

std::filesystem::path ArchivePath()
{
  return engine::Services::GetFolders().PersistentData() / XmlManager::kArchiveFile;
}

// The content server's address may carry credentials (user:password@host): they never
// reach a log line.
std::string ForLog(const std::string& url)
{
  // The search starts behind "://", whose slashes would otherwise be found before the '@'. An '@'
  // after the first slash belongs to the path: "u:p@host/x" becomes the mask plus "@host/x", while
  // "host/a@b" is returned unchanged.
  const std::size_t scheme = url.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t at = url.find('@', hostStart);
  const std::size_t slash = url.find('/', hostStart);
  if (at == std::string::npos || (slash != std::string::npos && slash < at)) {
    return url;
  }
  return url.substr(0, hostStart) + std::string(base::Log::kMask) + url.substr(at);
}

void LogWarning(const std::string& text)
{
  if (Debuger::EnableLog) {
    base::Log::Warning(base::Log::Mask(text));
  }
}

// The whole archive file; throws FormatError when it cannot be read.
std::vector<std::byte> ReadArchive(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes;
  if (in) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file that does not open sets the fail bit without the end-of-file bit and throws, which
  // DownLoadXml handles as a bad archive. An empty file gives an empty vector and is left for
  // TableArchive::Open to judge.
  if (!in && !in.eof()) {
    throw content::FormatError("table archive", file.string(), "cannot be read");
  }
  std::vector<std::byte> out(bytes.size());
  std::transform(bytes.begin(), bytes.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
  return out;
}

std::string ReadArchiveText(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void XmlManager::Init()
{
  loadFinish = false;
  MaxCount = kTypeCount;
  LoadXml();
}

void XmlManager::LoadXml()
{
  xmlList.clear();
  for (int i = 0; i < kTypeCount; ++i) {
    xmlList.push_back(static_cast<XmlType>(i));
  }
  // Two loads at once would parse into the same tables and download into the same file; the
  // newer request wins.
  StopCoroutine("CheckTable");
  // The HTTP service runs the transfer on its own, so stopping the coroutine does not end it. The
  // coroutine is stopped first and therefore never handles the abort as one more failed attempt.
  if (download_) {
    download_->Abort();
    download_.reset();
  }
  StartCoroutine(CheckTable(), "CheckTable");
}

void XmlManager::ParseXml(XmlType type, std::string_view text)
{
  // DownLoadXml sets a new pool for each archive; this one serves a call made before any archive
  // was opened.
  if (!strings_) {
    strings_ = std::make_shared<content::StringPool>();
  }
  const std::string_view name = TypeName(type);
  Debuger::Log(name);
  SetTable(type,
           std::make_shared<const content::DataTable>(content::XmlTableReader::Read(name, text, strings_)));
}

void XmlManager::SetTable(XmlType type, std::shared_ptr<const content::DataTable> table)
{
  xmlData[type] = std::move(table);
}

// The pointer is borrowed from xmlData. A reload clears or replaces the tables, so neither it nor
// a row found through it should be kept across frames.
const content::DataTable* XmlManager::GetTable(XmlType type)
{
  auto it = xmlData.find(type);
  return it == xmlData.end() ? nullptr : it->second.get();
}

// A row missing from a loaded table is logged whatever isLogError says; the flag adds the second
// message, which is the only one when the table itself is not loaded.
const content::DataRow* XmlManager::GetRow(XmlType type, int key, bool isLogError)
{
  const std::string name(TypeName(type));
  if (const content::DataTable* table = GetTable(type)) {
    if (const content::DataRow* row = table->Find(key)) {
      return row;
    }
    Debuger::LogError(name + "not contain id :" + std::to_string(key));
  }
  if (isLogError) {
    Debuger::LogError("类型:" + name + ",key:" + std::to_string(key) + " is null");
  }
  return nullptr;
}

// Returns a copy, so the value outlives a reload of the table. A missing table, row or column all
// give nullopt.
std::optional<std::string> XmlManager::GetValue(XmlType type, int key, std::string_view column,
                                                bool isLogError)
{
  if (const content::DataTable* table = GetTable(type)) {
    if (auto value = table->FindValue(key, column)) {
      return std::string(*value);
    }
  }
  if (isLogError) {
    LogWarning("no find Value:" + std::string(TypeName(type)) + "," + std::to_string(key) + "," +
               std::string(column));
  }
  return std::nullopt;
}

std::string_view XmlManager::TypeName(XmlType type)
{
  // The unsigned cast turns a negative value into a huge one, so the single upper bound rejects
  // both ends.
  const auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view();
}

std::optional<XmlManager::XmlType> XmlManager::TypeOf(std::string_view name)
{
  const auto found = std::find(kTypeNames.begin(), kTypeNames.end(), name);
  if (found == kTypeNames.end()) {
    return std::nullopt;
  }
  return static_cast<XmlType>(found - kTypeNames.begin());
}

std::string XmlManager::GetLanguageTableName()
{
  // Indexed by the LanguageEnum value, so Korean = 5 gives "language_ko-jr". Slot 0 stays empty
  // because SystemDefault is answered from the device's language, and values outside the array
  // give plain "language".
  static constexpr std::array<std::string_view, 22> kTables = {
      "",               "language_zh-cn", "language_en-ww", "language_zh-hk", "language_JA-JP", "language_ko-jr",
      "language_vi",    "language_fr_FR", "language_de-DE", "language_es-ES", "language_it-IT", "language_nl_NL",
      "language_nb-NO", "language_pt-PT", "language_tr-TR", "language_fi-FI", "language_ru-RU", "language_ar",
      "language_fa",    "language_id-ID", "language_ms-MY", "language_th-TH"};
  const int language = Config::Instance().language();
  if (language == static_cast<int>(LanguageEnum::SystemDefault)) {
    return GetLanguageSysten();
  }
  if (language < 0 || static_cast<std::size_t>(language) >= kTables.size()) {
    return "language";
  }
  return std::string(kTables[static_cast<std::size_t>(language)]);
}

// Knows fewer languages than GetSystemLanguage: a French device gets the English table here,
// although GetSystemLanguage reports French.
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

// Chinese without a stated script counts as simplified, and a device language with no case here is
// reported as English.
LanguageEnum XmlManager::GetSystemLanguage()
{
  using engine::SystemLanguage;
  switch (engine::DeviceInfo::Current().systemLanguage) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return LanguageEnum::ChineseSimplified;
    case SystemLanguage::ChineseTraditional: return LanguageEnum::ChineseTraditional;
    case SystemLanguage::English: return LanguageEnum::English;
    case SystemLanguage::Japanese: return LanguageEnum::Japanese;
    case SystemLanguage::Korean: return LanguageEnum::Korean;
    case SystemLanguage::Vietnamese: return LanguageEnum::Vietnam;
    case SystemLanguage::French: return LanguageEnum::French;
    case SystemLanguage::German: return LanguageEnum::German;
    case SystemLanguage::Spanish: return LanguageEnum::Spanish;
    case SystemLanguage::Italian: return LanguageEnum::Italian;
    case SystemLanguage::Dutch: return LanguageEnum::Dutch;
    case SystemLanguage::Norwegian: return LanguageEnum::Norwegian;
    case SystemLanguage::Portuguese: return LanguageEnum::Portuguese;
    case SystemLanguage::Turkish: return LanguageEnum::Turkish;
    case SystemLanguage::Finnish: return LanguageEnum::Finnish;
    case SystemLanguage::Russian: return LanguageEnum::Russian;
    case SystemLanguage::Arabic: return LanguageEnum::Arabic;
    case SystemLanguage::Indonesian: return LanguageEnum::Indonesian;
    case SystemLanguage::Thai: return LanguageEnum::Thai;
    default: return LanguageEnum::English;
  }
}

double XmlManager::RetryDelay(int failures)
{
  if (failures <= 0) {
    return 0;
  }
  // Doubles from 0.25 seconds: failures 1 to 5 wait 0.25, 0.5, 1, 2 and 4 seconds, and later ones
  // stay at 4. Limiting the exponent to 4 also keeps the shift from overflowing in a loop that has
  // no end.
  return std::min(4.0, 0.25 * static_cast<double>(1 << std::min(failures - 1, 4)));
}

engine::Task XmlManager::CheckTable()
{
  // Every failed attempt (download or unusable archive) counts; a server that keeps failing
  // is asked again without end, but no more often than every few seconds.
  for (int failures = 0;; ++failures) {
    // Each continue below passes through ++failures, so only the first attempt starts without a
    // wait.
    if (failures > 0) {
      co_await engine::WaitRealSeconds(RetryDelay(failures));
    }
    const ForceLoginServerEnum mode = Config::Instance().forceLoginServerEnum();
    // Only these two modes ask the content server for the table version; in the others the id
    // already in NetData is used.
    if (mode == ForceLoginServerEnum::ForceLoginServerEnumChinaTest ||
        mode == ForceLoginServerEnum::ForceLoginServerEnumThtWindow) {
      SignedContent::Fetched file;
      co_await SignedContent::Fetch(DownloadData::DownServer + "/XML/Version", file);
      if (file.error.empty()) {
        NetData::table_version_id = std::string(content::WithoutEditorMarks(file.text));
        Debuger::Log("tableVersion : " + NetData::table_version_id);
      } else {
        // Falling back to the stored id lets the client start with the archive it already has when
        // the version file cannot be read.
        NetData::table_version_id = SaveManager::LoadString(kVersionKey);
        if (file.refused) {
          SignedContent::TellPlayerOnce();
        }
        Debuger::LogError("没有找到版本更新文件！ " + file.error);
      }
    }
    const std::string id = NetData::table_version_id;
    StartUpReport::Stage(kStateTableCheck);

    const std::filesystem::path archive = ArchivePath();
    std::error_code ignored;
    // Both conditions are needed. Finish stores the id only after a complete load, so an
    // interrupted one is downloaded again; a rejected archive is deleted while the stored id
    // stays, and then the missing file forces the download.
    if (SaveManager::LoadString(kVersionKey) == id && std::filesystem::exists(archive, ignored)) {
      Debuger::Log("版本为最新版本，无需更新");
    } else {
      const std::string url = DownloadData::DownServer + "/XML/" + id + ".zip";
      Debuger::Log("uwb : " + ForLog(url));
      auto request = engine::WebRequest::Get(url);
      // Through a side file that replaces the archive only when the transfer succeeds.
      request->SetDownloadFile(archive);
      // Started and polled by hand instead of awaited through Send, so that progress can be
      // reported in each frame. download_ holds the request meanwhile for LoadXml to abort.
      engine::Engine::Require().Http().Start(request);
      download_ = request;
      while (!request->IsDone()) {
        StartUpReport::Progress(static_cast<float>(request->DownloadedBytes()) / 1024,
                        static_cast<float>(request->TotalBytes()) / 1024);
        co_await engine::NextFrame();
      }
      download_.reset();
      if (!request->Error().empty()) {
        Debuger::LogError("没有找到版本更新文件！ " + request->Error() + " url: " + ForLog(url));
        continue;
      }
      if (SignedContent::Required()) {
        SignedContent::Fetched check;
        // Check takes a string_view and suspends while it fetches the signature. The temporary
        // text lives until this co_await expression ends, which keeps the view valid.
        co_await SignedContent::Check(url, ReadArchiveText(archive), check);
        if (!check.error.empty()) {
          // Never parsed: the archive goes, and is fetched again like a failed download.
          std::error_code removed;
          std::filesystem::remove(archive, removed);
          if (check.refused) {
            SignedContent::TellPlayerOnce();
          }
          Debuger::LogError("table archive refused, " + check.error + ": " + ForLog(url));
          continue;
        }
      }
      // The tables in memory belong to the previous archive now; clearing the flag makes the code
      // below parse the new one.
      isLoaded = false;
      // Texts stay available while the other tables are reloaded.
      auto language = xmlData.find(XmlType::language);
      // Taken before clear(), which invalidates the iterator and drops the map's own reference to
      // the table.
      std::shared_ptr<const content::DataTable> kept = language == xmlData.end() ? nullptr : language->second;
      xmlData.clear();
      if (kept) {
        xmlData[XmlType::language] = std::move(kept);
      }
    }

    nowCount = 0;
    StartUpReport::Stage(kStateTableLoad);
    // Still true only when no new archive was fetched and an earlier load was complete: nothing is
    // parsed again, but the event is still raised.
    if (isLoaded) {
      Finish(id);
      co_return;
    }
    co_await DownLoadXml();
    // Done and CountMismatch both end the check. After BadData the archive is gone, so the next
    // round downloads it again.
    if (lastLoad_ != LoadResult::BadData) {
      co_return;
    }
  }
}

// Each way out sets lastLoad_, which CheckTable reads afterwards to decide whether to go round
// again.
engine::Task XmlManager::DownLoadXml()
{
  std::array<bool, kTypeCount> pending;
  pending.fill(true);
  content::TableArchive::Contents archive;
  try {
    // Read whole before anything is parsed: a truncated or corrupt archive changes no table.
    archive = content::TableArchive::Open(ReadArchive(ArchivePath()));
  } catch (const content::FormatError& e) {
    DropBadArchive("the table archive", e.what());
    co_return;
  }
  // A fresh pool: the strings of the tables this archive replaces leave with them.
  strings_ = std::make_shared<content::StringPool>();
  const std::string wanted = GetLanguageTableName();
  for (const content::TableArchive::EntryView& entry : archive.entries) {
    std::optional<XmlType> type;
    // Archives may hold several language tables, and only the wanted one may count, or nowCount
    // would pass MaxCount. With "language_ko-jr" wanted, "language_en-ww" leaves type empty and is
    // skipped.
    if (entry.name.find("language") != std::string::npos) {
      if (entry.name == wanted) {
        type = XmlType::language;
      }
    } else {
      type = TypeOf(entry.name);
    }
    if (type) {
      try {
        ParseXml(*type, entry.content);
      } catch (const content::FormatError& e) {
        // Tables parsed before the broken one stay in xmlData until the next archive has been
        // downloaded and CheckTable clears them.
        DropBadArchive("table " + std::string(entry.name), e.what());
        co_return;
      }
      ++nowCount;
      pending[static_cast<std::size_t>(*type)] = false;
    }
    StartUpReport::Progress(static_cast<float>(nowCount), static_cast<float>(MaxCount));
    // One entry per frame keeps the screen updating during the load; skipped entries take a frame
    // too.
    co_await engine::NextFrame();
  }

  if (nowCount == MaxCount) {
    // Both states are settled before Finish, because its event handlers run during that call and
    // may start another check.
    isLoaded = true;
    lastLoad_ = LoadResult::Done;
    Finish(NetData::table_version_id);
    co_return;
  }
  std::error_code ignored;
  // The stored id may already equal the current one, so without the removal the next check would
  // accept this incomplete archive as up to date.
  std::filesystem::remove(ArchivePath(), ignored);
  Debuger::LogError("表格数量不一致");
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i]) {
      Debuger::LogError(kTypeNames[i]);
    }
  }
  GameText::ShowHead(kMissingTablesTip);
  lastLoad_ = LoadResult::CountMismatch;
}

void XmlManager::Finish(const std::string& id)
{
  loadFinish = true;
  // Stored before the event: a handler that starts another check must see this version.
  SaveManager::Save(kVersionKey, id);
  DoEvent(EVENT_XML_DONE, EventArgs{std::vector<std::any>{}});
}

void XmlManager::DropBadArchive(const std::string& what, const std::string& reason)
{
  std::error_code ignored;
  // If the file stayed and the stored id matched, the next round would open the same broken
  // archive again. A failed removal is ignored.
  std::filesystem::remove(ArchivePath(), ignored);
  Debuger::LogError("表格加载失败 " + what + ": " + reason + "; the archive is deleted and fetched again");
  GameText::ShowHead(kBrokenTablesTip);
  lastLoad_ = LoadResult::BadData;
}
