/*
 * Brings the installed content up to date before the login. Control runs as a chain: Init, the
 * language table, the base address, the version reply, the package's own list if the content is
 * not yet initialised, the update lists, and last CheckComplete, which raises EVENT_VERSIONOK and
 * destroys the component. Both downloads share needDown, maxSize and nowSize: the Analysis methods
 * fill the queue and FetchInOrder works through it. The new version is stored in UpdateComplete,
 * after the queue is done, so an interrupted update starts again from the old version.
 */
#include "game/startup/VersionManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "content_formats/AssetBundleReader.h"
#include "content_formats/FormatError.h"
#include "content_formats/VersionList.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WebRequest.h"
#include "engine/task/Wait.h"
#include "game/content/DownloadData.h"
#include "game/content/DownloadManager.h"
#include "game/content/SignedContent.h"
#include "game/content/VersionData.h"
#include "game/content/XmlManager.h"
#include "game/core/AniManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/core/HideManager.h"
#include "game/core/InstanceManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeManager.h"
#include "game/core/ValueTool.h"
#include "game/net/HttpReply.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/NetWorkManager.h"
#include "game/net/ReplyError.h"
#include "game/net/ServerConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/startup/ContentRollback.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/SDKManager.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "game/ui/framework/UIManager.h"

namespace {

// The third number of a version text ("1.9.3" → 3); the text has been checked before.
int ThirdNumber(const std::string& version)
{
  // For 1.9.3 the dots stand at 1 and 3, so the text from position 4 is parsed. Something like
  // 1.9.x throws.
  const std::size_t second = version.find('.', version.find('.') + 1);
  const std::optional<int> third = base::ParseDecimal<int>(std::string_view(version).substr(second + 1));
  if (!third) {
    throw content::FormatError("version " + content::FormatError::Quote(version), "", "no third number");
  }
  return *third;
}

// The first two numbers with their dots ("1.9.3" → "1.9.").
std::string FirstTwo(const std::string& version)
{
  return version.substr(0, version.find('.', version.find('.') + 1) + 1);
}

double NowUtcSeconds() { return engine::Engine::Require().GetClock().UtcMilliseconds() / 1000.0; }

std::uintmax_t FilesystemFreeSpace(const std::filesystem::path& folder)
{
  // The error_code form does not throw on a failed query. The largest value returned in that case
  // lets WaitForDiskSpace pass.
  std::error_code error;
  const std::filesystem::space_info info = std::filesystem::space(folder, error);
  // When the disk cannot be asked, the download itself will tell.
  return error ? UINTMAX_MAX : info.available;
}

// The process's bundle cache, where the loader looks for what the update fetched. A list's
// CRC is checked where it is not 0 (the publishing tool writes 0 today).
class EngineBundleStore : public VersionManager::BundleStore {
public:
  explicit EngineBundleStore(engine::BundleCache cache) : cache_(std::move(cache)) {}
  bool IsCached(std::string_view url, int version) const override { return cache_.IsCached(url, version); }
  std::shared_ptr<engine::BundleCache::Download> Fetch(const std::string& url, int version,
                                                       std::int64_t expectedSize, std::uint32_t crc) override
  {
    return cache_.Fetch(url, version, expectedSize, crc);
  }
  std::filesystem::path PathFor(std::string_view url, int version) const override
  {
    return cache_.PathFor(url, version);
  }
  std::filesystem::path Folder() const override { return cache_.Folder(); }

private:
  engine::BundleCache cache_;
};

}  // namespace

// The managers are used without a null check, so they must exist already. SaveManager's Init has
// to precede LoadVersion, which reads stored values, and LoadVersion has to precede the coroutine,
// whose chain later sends GameData::version to the server.
void VersionManager::Init()
{
  Debuger::Log("temporaryCachePath: " + engine::Services::GetFolders().TemporaryCache().string());
  SDKManager::instance()->Init();
  NetWorkManager::instance()->Init();
  AudioManager::instance()->Init();
  TimeManager::instance()->Init();
  SaveManager::instance()->Init();
  InstanceManager::instance()->Init();
  DownloadManager::instance()->Init();
  DownloadData::ApplySettings(engine::Services::Settings());
  SDKManager::instance()->SetType(std::to_string(GameData::platformType) + "_" +
                                  std::string(DownloadData::PlatformName()));
  engine::AnalyticsClient::Current().OnEvent("startGame");
  LoadVersion();
  StartCoroutine(LoadLanguage(), "LoadLanguage");
}

void VersionManager::LoadVersion()
{
  ContentRollback::AtStart(NowUtcSeconds());
  GameData::version = SaveManager::LoadString(VN);
  bool older = GameData::version.empty();
  if (!older) {
    try {
      older = ValueTool::GetCacheVersion(GameData::version) <
              ValueTool::GetCacheVersion(GameData::VERSION_PACKAGE);
    } catch (const content::FormatError& e) {
      // A stored version that cannot be read is treated like none: the package's own applies.
      Debuger::LogError(std::string("stored content version unreadable: ") + e.what());
      older = true;
    }
  }
  // Taken when the stored version is empty, unreadable or below the package's, for instance after
  // a newer package was installed; an equal one is kept. Storing isInit as 0 makes AskVersion send
  // a small package through the initial download again.
  if (older) {
    isInit = false;
    SaveManager::Save("isInit", 0);
    SaveVersion(GameData::VERSION_PACKAGE);
  }
  GameData::cacheVersion = ValueTool::GetCacheVersion(GameData::version);
  // Equal at first; a version reply is what makes the two differ and so starts an update.
  newVersion = GameData::version;
}

void VersionManager::SaveVersion(const std::string& version)
{
  GameData::version = version;
  SaveManager::Save(VN, version);
}

std::string VersionManager::GetPath(const std::string& n, int version)
{
  // Version 7 of Xml on Android gives DownServer, then 7/Android/Xml, then the PACKAGE ending. The
  // same text serves as the cache key, so IsCached, Fetch and PathFor must be given exactly what
  // this method returns. No slash is added after DownServer.
  return DownloadData::DownServer + std::to_string(version) + "/" +
         std::string(DownloadData::PlatformName()) + "/" + n + DownloadData::PACKAGE;
}

double VersionManager::RetryDelay(int attempt)
{
  if (attempt <= 1) {
    return 0;
  }
  // Attempt 2 waits 0.5 seconds, attempt 3 waits 1, attempt 4 waits 2, doubling up to
  // kMaxRetryDelay. The inner limit of 8 keeps the shift from overflowing however long the retries
  // go on.
  return std::min(kMaxRetryDelay, 0.5 * static_cast<double>(1 << std::min(attempt - 2, 8)));
}

engine::Task VersionManager::Retry(int& attempt)
{
  // The counter belongs to the calling coroutine, which awaits this one, so the reference stays
  // valid. The first failure has no delay but still gives up a frame; otherwise a request that
  // fails at once could keep the caller's loop spinning.
  ++attempt;
  const double delay = RetryDelay(attempt);
  if (delay > 0) {
    co_await engine::WaitSeconds(delay);
  } else {
    co_await engine::NextFrame();
  }
}

void VersionManager::SetState(int state)
{
  // With no panel yet the state is dropped, not kept for later. States 2 and 4 are the two
  // downloads that show a share; 1 and 3 stand for fetching their lists, and 100 for the end.
  if (LogoPanel* panel = LogoPanel::instance()) {
    panel->nowState = state;
  }
}

// Byte counts: the panel shows them in KiB itself.
void VersionManager::SetProgress(float now, float max)
{
  if (LogoPanel* panel = LogoPanel::instance()) {
    panel->SetPrograss(now, max);
  }
}

engine::Task VersionManager::LoadLanguage()
{
  std::string text;
  // The number under this key marks that a table text was saved along with it, as Record does for
  // the tables of an update. Without it the table is read from the file that GetXmlPath names.
  if (SaveManager::ContainInt("language")) {
    text = SaveManager::LoadString("language.xml");
  } else {
    const std::string path = DownloadData::GetXmlPath(XmlManager::GetLanguageTableName(), false);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Debuger::Log("Xml下载失败 " + path);
      co_return;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  try {
    XmlManager::ParseXml(XmlManager::XmlType::language, text);
  } catch (const content::FormatError& e) {
    // The start-up goes on: the texts then show their ids, and the update may bring a good table.
    Debuger::LogError(std::string("language table unreadable: ") + e.what());
  }
  // Logo starts disabled, so its panels and its gate begin to run from here, after the language
  // table has been read.
  if (engine::GameObject* root = engine::GameObject::Find("UI Root")) {
    if (Logo* logo = root->GetComponent<Logo>()) {
      logo->SetEnabled(true);
    }
  }
  co_await engine::NextFrame();
  StartCoroutine(GetLoginServerUrl(), "GetLoginServerUrl");
}

engine::Task VersionManager::GetLoginServerUrl()
{
  LogoPanel::Show();
  // There is no limit on the attempts: without a base address none of the later requests can be
  // formed. The address is asked of ServerConfig again on each round.
  for (int attempt = 0;;) {
    const std::string url = ServerConfig::Instance().LoginServerUrl();
    engine::AnalyticsClient::Current().OnEventBegin("GetLoginServerUrl");
    auto request = engine::WebRequest::Get(url);
    co_await engine::Send(request);
    std::string error = request->Error();
    if (error.empty()) {
      const std::string body = request->Text();
      Debuger::Log("GetLoginServerUrl : " + body);
      const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
      // Text that is not JSON gives a discarded value, which is not an object and ends in the
      // error branch. The contains test is needed because operator[] on a const object requires
      // the key to exist.
      const nlohmann::json* list = reply.is_object() && reply.contains("url") ? &reply["url"] : nullptr;
      if (list != nullptr && list->is_array() && !list->empty() && (*list)[0].is_string()) {
        NetData::basicUrl = (*list)[0].get<std::string>();
        engine::AnalyticsClient::Current().OnEventEnd("GetLoginServerUrl");
        AskVersion();
        co_return;
      }
      error = "the base-URL reply has no address";
    }
    base::Log::Error(base::Log::Mask(error + " url : " + url));
    engine::AnalyticsClient::Current().OnEventEnd("GetLoginServerUrl");
    co_await Retry(attempt);
  }
}

void VersionManager::AskVersion()
{
  isInit = true;
  // A full package counts as initialised. A small one does so only after DownloadVersionData has
  // stored a 1.
  if (Config::Instance().isUseSmallPkg()) {
    isInit = SaveManager::LoadInt("isInit") == 1;
  }
  NetWorkManager* net = NetWorkManager::instance();
  // Added for one question and removed as soon as a reply arrives, so asking again does not stack
  // a second handler.
  net->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(this, &VersionManager::VersionReceive));
  NetWorkManager::Parameters fields = {{"type", std::to_string(GameData::platformType)},
                                       {"version", GameData::version},
                                       {"packageName", QuorSDK::SdkBridge::GetPackageName()}};
  QuorSDK::QuorHttpRequest::AddCommonInfo(fields);
  Debuger::Log(std::to_string(GameData::platformType) + " " + GameData::version);
  net->SendHttp(NetData::basicUrl + NetPath::kNextVersion, fields);
}

void VersionManager::VersionReceive(const EventArgs& objs)
{
  // Removed first because the event is not tied to one request: a later reply, such as one for the
  // login, would otherwise be read as a version reply.
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE,
                                          eventHandler::Bind(this, &VersionManager::VersionReceive));
  std::optional<VersionData> data;
  try {
    if (std::optional<std::string> body = HttpReply::Body(objs)) {
      data = VersionData::Parse(*body);
    }
  } catch (const ReplyError& e) {
    // Without the version and the content server nothing can go on: ask again.
    Debuger::LogError(e.what());
  }
  // Reached without data both when the reply has no body and when parsing throws.
  if (!data) {
    // Invoke finds the method by its name, so AskVersion must stay listed in Methods.
    Invoke("AskVersion", kVersionRetrySeconds);
    return;
  }
  // GetPath builds on this server address, so it is set before a list is analysed.
  DownloadData::SetDownServer(data->url);
  NetData::noticeUrl = data->notice;
  NetData::payUrl = data->pay;
  NetData::table_version_id = data->table_version_id;
  NetData::server_announe_is_can_close = data->server_announe_is_can_close;
  NetData::server_notice_desc = data->server_stop_desc;
  newVersion = data->version;
  newCacheVersion = ValueTool::GetCacheVersion(newVersion);
  if (SignedContent::Required() && newCacheVersion < GameData::cacheVersion) {
    // A replayed old reply must not take the player back to content they have left; the
    // installed version stays, and the start goes on with it.
    Debuger::LogError("the version reply names " + newVersion + ", older than the installed " + GameData::version +
                      ": refused, " + GameData::version + " stays");
    newVersion = GameData::version;
    newCacheVersion = GameData::cacheVersion;
  }
  // A version refused just above equals the installed one by now and skips this test. Text and
  // number are put back together, as they must describe the same version.
  if (newVersion != GameData::version && ContentRollback::Refuses(newVersion, NowUtcSeconds())) {
    Debuger::LogError("the version reply names " + newVersion + ", which this device rolled back: " +
                      GameData::version + " stays until a day has passed or a newer version is published");
    newVersion = GameData::version;
    newCacheVersion = GameData::cacheVersion;
  }
  VersionCheck();
}

// Runs once after the reply and, when the initial download was needed, again after it with isInit
// raised. A small package at 1.9.0 offered 1.9.3 thus loads the initial list first and the update
// lists second.
void VersionManager::VersionCheck()
{
  if (!isInit) {
    StartCoroutine(GetVesionLog(), "GetVesionLog");
  } else if (newVersion != GameData::version) {
    StartCoroutine(GetUpdateLog(), "GetUpdateLog");
  } else {
    UpdateComplete();
  }
}

engine::Task VersionManager::GetVesionLog()
{
  SetState(1);
  for (int attempt = 0;;) {
    const std::string url =
        DownloadData::GetVersionLogPath(ValueTool::GetCacheVersion(GameData::VERSION_PACKAGE));
    SignedContent::Fetched list;
    co_await SignedContent::Fetch(url, list);
    std::string error = list.error;
    if (error.empty()) {
      try {
        AnalysisVersionLog(list.text);
        break;
      } catch (const content::FormatError& e) {
        error = e.what();
      }
    }
    NoteListFailure(list, "Version list", url);
    Debuger::Log(error + "  " + url);
    co_await Retry(attempt);
  }
  SetProgress(static_cast<float>(nowSize), static_cast<float>(maxSize));
  SetState(2);
  engine::AnalyticsClient::Current().OnEventBegin("DownloadVersionData");
  StartCoroutine(DownloadVersionData(), "DownloadVersionData");
}

void VersionManager::NoteListFailure(const SignedContent::Fetched& list, const std::string& what,
                                     const std::string& url)
{
  // An ordinary network failure is left to the caller's log line and retry; a refused list is also
  // told to the player.
  if (!list.refused) {
    return;
  }
  // Never read: it may be a list the network in between made up.
  Debuger::LogError(what + " refused, " + list.error + ": " + url);
  SignedContent::TellPlayerOnce();
}

void VersionManager::AnalysisVersionLog(const std::string& text)
{
  // Parsing comes before the clearing, so a malformed list throws with the former queue untouched.
  const content::VersionList list = content::VersionList::Parse(text, "Version list");
  needDown.clear();
  maxSize = nowSize = 0;
  for (const UpdateData& entry : list.Entries()) {
    // A bundle already in the cache stays out of maxSize, so the progress covers what is still to
    // be fetched.
    if (!Bundles().IsCached(GetPath(entry.name, entry.version), entry.version)) {
      maxSize += entry.size;
      needDown.push_back(entry);
    } else if (SaveManager::LoadInt(entry.name + "_SV") != entry.version) {
      // Fetched by a run that ended before it could note it: noted now, or the loader would
      // never look for it in the cache.
      SaveManager::Save(entry.name + "_SV", entry.version);
      // The current version only rises here: a bundle that an update took to 5 is not put back to
      // the 3 of the initial list.
      if (SaveManager::LoadInt(entry.name) < entry.version) {
        SaveManager::Save(entry.name, entry.version);
      }
    }
  }
}

engine::Task VersionManager::DownloadVersionData()
{
  // A pass that failed is repeated over the same queue. Entries noted in earlier passes are
  // recognised by Held and not fetched twice.
  for (int attempt = 0;;) {
    bool failed = false;
    co_await FetchInOrder(Phase::Initial, failed);
    if (!failed) {
      break;
    }
    // Start over from the first entry; the ones fetched already are skipped.
    nowSize = 0;
    co_await Retry(attempt);
  }
  isInit = true;
  // Stored once the whole queue is in; a run that ends earlier finds 0 and goes through the
  // initial list again.
  SaveManager::Save("isInit", 1);
  engine::AnalyticsClient::Current().OnEventEnd("DownloadVersionData");
  VersionCheck();
}

int VersionManager::Parallel()
{
  const int configured = engine::Services::Settings().GetInt(kParallelSetting, 1);
  return std::clamp(configured, 1, kMaxParallel);
}

// Two numbers are kept per bundle. The one ending in _SV is the version taken from the initial
// list, the plain one is the version in use. An update may move the plain one to 5 while _SV stays
// at 3, so the phases must compare different keys.
bool VersionManager::Held(Phase phase, const UpdateData& entry) const
{
  if (phase == Phase::Initial) {
    return SaveManager::LoadInt(entry.name + "_SV") == entry.version;
  }
  return SaveManager::LoadInt(entry.name) == entry.version;
}

void VersionManager::Note(Phase phase, const UpdateData& entry)
{
  if (phase == Phase::Initial) {
    SaveManager::Save(entry.name + "_SV", entry.version);
    SaveManager::Save(entry.name, entry.version);
  } else {
    Record(entry);
  }
}

void VersionManager::StartFetch(Phase phase, std::size_t index, FetchSlot& slot)
{
  const UpdateData& entry = needDown[index];
  const std::string url = GetPath(entry.name, entry.version);
  if (phase == Phase::Initial) {
    Debuger::Log("DownloadVersionData " + url);
  }
  // nowUd and downWWW follow the fetch started last; with several running, the slots hold the true
  // state.
  nowUd = entry;
  slot.download = downWWW = Bundles().Fetch(url, entry.version, entry.size, entry.crc);
  slot.idle = slot.lastProgress = 0;
  // A negative value means that no retry is due, which is how FetchInOrder tells a running slot
  // from a waiting one.
  slot.retryAt = -1;
}

void VersionManager::WatchFetch(Phase phase, std::size_t index, FetchSlot& slot, int& running, bool& failed)
{
  // A slot without a download is either finished or waiting for its retryAt.
  if (!slot.download || slot.done) {
    return;
  }
  if (!slot.download->IsDone()) {
    if (phase != Phase::Initial) {
      return;
    }
    // The initial download's stall watch: progress sampled every kStallSampleFrames frames.
    slot.idle += engine::Time::deltaTime();
    // The idle time grows on each frame but is reset just on sampled frames, if the progress has
    // moved since the last sample.
    if (engine::Time::frameCount() % kStallSampleFrames == 0) {
      if (slot.download->Progress() != slot.lastProgress) {
        slot.idle = 0;
      }
      slot.lastProgress = slot.download->Progress();
    }
    downloadTime = slot.idle;
    lastProcess = slot.lastProgress;
    if (slot.idle > kStallSeconds) {
      // Ends one stalled fetch and marks the whole pass as failed; DownloadVersionData then starts
      // the next pass after a delay.
      slot.download->Abort();
      slot.download.reset();
      --running;
      failed = true;
    }
    return;
  }
  if (slot.download->Succeeded()) {
    --running;
    slot.done = true;
    return;
  }
  // Both texts are taken before the slot lets go of the download.
  const std::string error = slot.download->Error();
  const std::string url = GetPath(needDown[index].name, needDown[index].version);
  slot.download.reset();
  if (phase == Phase::Initial) {
    Debuger::Log("DVE: " + (error.empty() ? url : error));
    --running;
    failed = true;
  } else {
    // The same entry again, a little later each time; the others go on meanwhile. It keeps
    // its place among the running ones, so with one at a time nothing else starts before it.
    Debuger::Log("UDD: " + (error.empty() ? url : error));
    // The first failure makes attempts 1 with a delay of 0, so the entry is due again on the next
    // round; the second waits 0.5 seconds.
    slot.retryAt = engine::Time::time() + RetryDelay(++slot.attempts);
  }
}

// Two indexes split the queue: entries before noted are complete, those from noted up to next are
// started or waiting, the rest untouched. With two at a time and A, B, C queued, B may arrive
// first: C then starts, but B is noted only after A, so the noted entries always form the front of
// the list. needDown must not change meanwhile, since the slots are matched to it by position. An
// update pass never sets failed and returns once everything is noted.
engine::Task VersionManager::FetchInOrder(Phase phase, bool& failed)
{
  const int parallel = Parallel();
  std::vector<FetchSlot> slots(needDown.size());
  std::size_t next = 0;   // the next entry to start
  std::size_t noted = 0;  // entries noted so far, in list order
  int running = 0;        // entries started and not yet in (a failed one waiting included)
  nowSize = 0;
  failed = false;
  while (noted < needDown.size()) {
    // A failed entry's next try comes before the entries after it.
    for (std::size_t i = noted; i < next; ++i) {
      if (slots[i].retryAt >= 0 && slots[i].retryAt <= engine::Time::time()) {
        StartFetch(phase, i, slots[i]);
      }
    }
    // After a failure nothing new is started, while the fetches already running are allowed to
    // finish.
    for (; !failed && next < needDown.size() && running < parallel; ++next) {
      const UpdateData& entry = needDown[next];
      if (phase == Phase::Update) {
        Debuger::Log("当前下载：" + entry.name + " 大小" + std::to_string(entry.size));
      }
      if (Held(phase, entry)) {
        // An entry held already is done at once and takes none of the parallel places.
        slots[next].held = slots[next].done = true;
      } else {
        StartFetch(phase, next, slots[next]);
        ++running;
      }
    }
    // What has come in is noted in list order, whatever order it came in.
    for (; noted < needDown.size() && slots[noted].done; ++noted) {
      if (!slots[noted].held) {
        Note(phase, needDown[noted]);
      }
      slots[noted].download.reset();
      // The size of a held entry is counted too, or nowSize could not reach maxSize.
      nowSize += needDown[noted].size;
      SetProgress(static_cast<float>(nowSize), static_cast<float>(maxSize));
    }
    // A failed pass leaves entries unstarted, so the loop's own condition would never end it; it
    // stops when the last running fetch is over.
    if (noted == needDown.size() || (failed && running == 0)) {
      break;
    }
    if (phase == Phase::Update) {
      float inFlight = 0;
      for (std::size_t i = noted; i < next; ++i) {
        if (slots[i].download) {
          inFlight += slots[i].download->Progress() * static_cast<float>(needDown[i].size);
        }
      }
      // Adds the fetched part of unfinished entries: 300 bytes noted and half of a 200-byte bundle
      // show as 400.
      SetProgress(static_cast<float>(nowSize) + inFlight, static_cast<float>(maxSize));
    }
    co_await engine::NextFrame();
    for (std::size_t i = noted; i < next; ++i) {
      WatchFetch(phase, i, slots[i], running, failed);
    }
  }
  downWWW.reset();
}

engine::Task VersionManager::GetUpdateLog()
{
  SetState(3);
  const int nsv = ThirdNumber(newVersion);
  const int osv = ThirdNumber(GameData::version);
  for (int attempt = 0;;) {
    // One failed list repeats the whole walk, so the queue and the totals of the broken attempt
    // are dropped first.
    nowSize = maxSize = 0;
    needDown.clear();
    bool failed = false;
    // Going from 1.9.3 to 1.9.6 reads the lists of 1.9.4, 1.9.5 and 1.9.6. The rising order
    // matters, because AnalysisUpdateLog lets a later list replace an entry queued by an earlier
    // one.
    for (int k = osv + 1; k <= nsv; ++k) {
      const std::string url = DownloadData::GetUpdateLogPath(
          ValueTool::GetCacheVersion(FirstTwo(newVersion) + std::to_string(k)));
      SignedContent::Fetched list;
      co_await SignedContent::Fetch(url, list);
      if (list.error.empty()) {
        try {
          AnalysisUpdateLog(list.text);
          continue;
        } catch (const content::FormatError& e) {
          Debuger::LogError(e.what());
        }
      }
      NoteListFailure(list, "Update list", url);
      Debuger::Log("UDE: " + url);
      failed = true;
      break;
    }
    if (!failed) {
      break;
    }
    co_await Retry(attempt);
  }
  SetState(4);
  engine::AnalyticsClient::Current().OnEventBegin("DownloadUpdateBegin");
  StartCoroutine(DownloadUpdate(), "DownloadUpdate");
}

void VersionManager::AnalysisUpdateLog(const std::string& text)
{
  // Unlike AnalysisVersionLog this adds to the queue, so that several lists merge into one with a
  // single entry per name.
  const content::VersionList list = content::VersionList::Parse(text, "Update list");
  for (const UpdateData& entry : list.Entries()) {
    auto same = std::find_if(needDown.begin(), needDown.end(),
                             [&](const UpdateData& held) { return held.name == entry.name; });
    if (Bundles().IsCached(GetPath(entry.name, entry.version), entry.version)) {
      // Already on the device: an update that was cut short fetched it. An older version
      // queued from an earlier list must not be fetched now and stored over this one, and
      // the device must note that it holds this one (the run that fetched it may have ended
      // before it could).
      if (same != needDown.end()) {
        maxSize -= same->size;
        needDown.erase(same);
      }
      RecordHeld(entry);
      continue;
    }
    maxSize += entry.size;
    if (same != needDown.end()) {
      // Takes the replaced entry out of the total: 100 bytes queued and a newer entry of 120 give
      // 100 + 120 - 100 = 120.
      maxSize -= same->size;
      *same = entry;
    } else {
      needDown.push_back(entry);
    }
  }
}

void VersionManager::Record(const UpdateData& entry)
{
  // An ordinary bundle is noted by its version number alone. "Xml" is unpacked instead, and no
  // number is stored under its own name here.
  if (entry.name != "Xml") {
    // The Remember calls are given just the key, so they have to run before Save overwrites the
    // value stored under it.
    ContentRollback::RememberInt(entry.name);
    SaveManager::Save(entry.name, entry.version);
    return;
  }
  // The tables inside: each is kept as text under its name + ".xml", with its version.
  try {
    const std::string url = GetPath(entry.name, entry.version);
    std::ifstream in(Bundles().PathFor(url, entry.version), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const content::AssetBundleReader bundle(
        std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()), entry.name);
    for (const content::BundleAsset& asset : bundle.Assets()) {
      ContentRollback::RememberString(asset.name + DownloadData::XML);
      ContentRollback::RememberInt(asset.name);
      SaveManager::Save(asset.name + DownloadData::XML, asset.Text());
      SaveManager::Save(asset.name, entry.version);
    }
  } catch (const content::FormatError& e) {
    Debuger::LogError(std::string("the Xml bundle is unreadable: ") + e.what());
  }
}

void VersionManager::RecordHeld(const UpdateData& entry)
{
  // Never over a newer version the device has noted; the tables of "Xml" are noted per table.
  if (entry.name == "Xml" || SaveManager::LoadInt(entry.name) < entry.version) {
    Record(entry);
  }
}

// Holds the update back until the bundles not yet noted fit on the disk of the cache folder,
// asking again every kMaxRetryDelay seconds. The amount shown to the player is rounded up: 1048577
// bytes read as 2 MB.
engine::Task VersionManager::WaitForDiskSpace()
{
  std::int64_t needed = 0;
  for (const UpdateData& entry : needDown) {
    if (SaveManager::LoadInt(entry.name) != entry.version) {
      needed += entry.size;
    }
  }
  // A FreeSpace function, when one is set, replaces the question to the file system.
  const auto freeSpace = FreeSpace ? FreeSpace : FilesystemFreeSpace;
  const std::filesystem::path folder = Bundles().Folder();
  // The test for 0 or less comes first, since a negative sum cast to an unsigned type would become
  // a huge demand.
  if (needed <= 0 || freeSpace(folder) >= static_cast<std::uintmax_t>(needed)) {
    co_return;
  }
  // Told once; the download would only fail again and again until the player makes room.
  const std::string text =
      "存储空间不足，更新需要 " + std::to_string((needed + 1048575) / 1048576) + " MB 可用空间，请清理后继续";
  Debuger::LogError("not enough disk space for the update: " + std::to_string(needed) + " bytes needed in " +
                    folder.string());
  if (ShowMessage* message = ShowMessage::instance()) {
    message->Show("", text);
  }
  while (freeSpace(folder) < static_cast<std::uintmax_t>(needed)) {
    co_await engine::WaitSeconds(kMaxRetryDelay);
  }
}

engine::Task VersionManager::DownloadUpdate()
{
  co_await WaitForDiskSpace();
  Debuger::Log("更新总大小" + std::to_string(maxSize));
  nowSize = 0;
  SetProgress(static_cast<float>(nowSize), static_cast<float>(maxSize));
  // Required by FetchInOrder but not read afterwards: in this phase a failed bundle is retried
  // inside the pass.
  bool failed = false;
  co_await FetchInOrder(Phase::Update, failed);
  engine::AnalyticsClient::Current().OnEventEnd("DownloadUpdateBegin");
  UpdateComplete();
}

void VersionManager::UpdateComplete()
{
  // Also reached when there was nothing to update, in which case no commit is reported. Committed
  // needs the old version, so it comes before SaveVersion overwrites GameData::version.
  if (newVersion != GameData::version) {
    ContentRollback::Committed(GameData::version, newVersion);
  }
  SaveVersion(newVersion);
  // Started here, not awaited: the start-up gate waits for it.
  DownloadManager::instance()->DownloadBundleManifest();
  CheckComplete();
}

void VersionManager::CheckComplete()
{
  ContentRollback::CountStart();
  SetState(100);
  engine::AnalyticsClient::Current().OnEvent("versionUpdateComplete");
  engine::AnalyticsClient::Current().SetAppVersion(newVersion);
  UIManager::instance();
  AniManager::instance()->Init();
  HideManager::instance()->Init();
  // Sent before the component is destroyed: Logo::VersionOK reaches this manager through
  // instance() to remove its handler, then raises xmlOK for the gate.
  DoEvent(EVENT_VERSIONOK, EventArgs(std::in_place));
  engine::Destroy(this);
}

void VersionManager::UseBundleStore(std::unique_ptr<BundleStore> store)
{
  // Takes ownership of the store. Passing null brings the default back on the next call of
  // Bundles.
  bundles_ = std::move(store);
}

VersionManager::BundleStore& VersionManager::Bundles()
{
  // The default store is created on first use, so one set beforehand prevents it from being opened
  // at all.
  if (!bundles_) {
    bundles_ = std::make_unique<EngineBundleStore>(engine::BundleCache::Default());
  }
  return *bundles_;
}

const engine::MethodTable& VersionManager::Methods() const
{
  static const auto table =
      engine::MethodTable::Of<VersionManager>({{"AskVersion", &VersionManager::AskVersion}});
  return table;
}

void VersionManager::OnDestroy()
{
  // Its entry would read as none from now on; the list drops it instead.
  std::erase_if(GameControl::managerList, [this](const ManagerHandle& entry) {
    return entry.Get() == static_cast<ManagerInterface*>(this);
  });
}
