#pragma once
// Drives the client from process start to the moment the content on the device matches
// the published version: starts the other managers, loads the language table, asks the
// base-URL service for the game server, asks the game server for the current version and
// the content server, fetches every changed bundle into the bundle cache (recording the
// version of each in the preference store), then raises EVENT_VERSIONOK and removes itself.
//
// Phases (the logo panel's nowState): version list 1, initial download 2 (small package on
// its first run), update lists 3, update download 4, complete 100. Every network step is
// tried again until it succeeds; repeated failures of one step wait a little longer each
// time, up to kMaxRetryDelay. A version reply that is not JSON or lacks members is treated
// like a failed request. With the build's content key (SignedContent) a list without a
// valid signature counts as a failed download, and a version reply older than the installed
// version is refused: the installed version stays. A new version stays revocable until it has
// reached the login panel once (ContentRollback). Before the update downloads, its size is compared with the free
// disk space; a shortfall is shown to the player once and the update waits for space.
//
// The stored "type" changes only in LoadVersion (package upgrade) and UpdateComplete, so an
// interrupted update is redone from its lists at the next start; bundles already fetched
// are skipped through their stored versions, and a bundle that is in the cache but was not
// noted yet (the process ended in between) is noted while the lists are read, never fetched
// again, and never replaced by an older version of it. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/UpdateData.h"
#include "engine/bundle/BundleCache.h"
#include "engine/task/Task.h"
#include "game/content/SignedContent.h"
#include "game/core/ManagerBase.h"

class VersionManager : public ManagerBase<VersionManager> {
public:
  static constexpr int EVENT_VERSIONOK = -70001;
  static constexpr const char* VN = "type";
  static constexpr float kVersionRetrySeconds = 3;
  // The initial download gives a bundle up when its progress has not moved for this long.
  static constexpr float kStallSeconds = 5;
  static constexpr int kStallSampleFrames = 30;
  static constexpr double kMaxRetryDelay = 4;
  // Bundles fetched at once (the build setting update.parallel, 1 by default): the order in
  // which they are noted stays the list order whatever order they arrive in.
  static constexpr const char* kParallelSetting = "update.parallel";
  static constexpr int kMaxParallel = 8;

  using UpdateData = content::UpdateData;

  // What the update needs of the engine's bundle cache. The default store is
  // engine::BundleCache on the cache folder; tests may put another in its place.
  class BundleStore {
  public:
    virtual ~BundleStore() = default;
    virtual bool IsCached(std::string_view url, int version) const = 0;
    // The download of `url` into the cache at `version`; a body of another size than
    // `expectedSize` (when > 0), or whose CRC differs from `crc` (when not 0), does not enter
    // the cache.
    virtual std::shared_ptr<engine::BundleCache::Download> Fetch(const std::string& url, int version,
                                                                 std::int64_t expectedSize, std::uint32_t crc) = 0;
    // Where a cached entry's file is (for reading the assets of the "Xml" bundle).
    virtual std::filesystem::path PathFor(std::string_view url, int version) const = 0;
    // The folder that holds the cache (for the free-space check).
    virtual std::filesystem::path Folder() const = 0;
  };

  std::string newVersion;
  int newCacheVersion = 0;
  bool isInit = false;
  std::vector<UpdateData> needDown;
  int maxSize = 0;
  int nowSize = 0;
  std::shared_ptr<engine::BundleCache::Download> downWWW;
  UpdateData nowUd;
  float downloadTime = 0;
  float lastProcess = 0;

  void Init() override;
  void LoadVersion();
  void SaveVersion(const std::string& version);
  // DownServer + version + "/" + platform + "/" + n + ".assetpk", n in its own letter case.
  static std::string GetPath(const std::string& n, int version);

  void AskVersion();
  void VersionReceive(const EventArgs& objs);
  void VersionCheck();
  // Fill needDown / maxSize from a list text; throw content::FormatError for a bad list.
  void AnalysisVersionLog(const std::string& text);
  void AnalysisUpdateLog(const std::string& text);
  void UpdateComplete();
  void CheckComplete();

  // Replaces the bundle store (before the downloads start).
  void UseBundleStore(std::unique_ptr<BundleStore> store);
  BundleStore& Bundles();

  // Free bytes on the disk of a folder; the filesystem's answer unless a test sets another.
  static inline std::function<std::uintmax_t(const std::filesystem::path&)> FreeSpace;

  // The wait before try `attempt` (1 = the first retry) of one step: none for the first,
  // then 0.5, 1, 2 seconds, then kMaxRetryDelay.
  static double RetryDelay(int attempt);

  const engine::MethodTable& Methods() const override;
  void OnDestroy() override;

private:
  enum class Phase { Initial, Update };
  // One entry of needDown while FetchInOrder runs.
  struct FetchSlot {
    std::shared_ptr<engine::BundleCache::Download> download;
    bool held = false;  // the device had it: nothing fetched, nothing noted
    bool done = false;
    int attempts = 0;
    double retryAt = -1;  // engine time of the next try after a failure; < 0: none due
    float idle = 0;       // the initial download's seconds without progress
    float lastProgress = 0;
  };

  engine::Task LoadLanguage();
  engine::Task GetLoginServerUrl();
  engine::Task GetVesionLog();
  engine::Task DownloadVersionData();
  engine::Task GetUpdateLog();
  engine::Task DownloadUpdate();
  engine::Task WaitForDiskSpace();
  engine::Task Retry(int& attempt);
  // Fetches needDown into the bundle store, up to Parallel() at once, and notes each entry in
  // list order once it and every entry before it are in. The update retries a failed entry
  // after a growing delay; the initial download sets `failed` at a failure or a stall and
  // returns once nothing runs any more.
  engine::Task FetchInOrder(Phase phase, bool& failed);
  void StartFetch(Phase phase, std::size_t index, FetchSlot& slot);
  // After a frame: a finished download is in, or failed (the update schedules its next try;
  // the initial download fails, as it does when the download stalls).
  void WatchFetch(Phase phase, std::size_t index, FetchSlot& slot, int& running, bool& failed);
  static int Parallel();
  // The device holds the entry already (the initial download's _SV note, or the update's).
  bool Held(Phase phase, const UpdateData& entry) const;
  void Note(Phase phase, const UpdateData& entry);
  void NoteListFailure(const SignedContent::Fetched& list, const std::string& what, const std::string& url);
  // Notes that the device holds `entry` (its cache entry is there): its version under its
  // name, or for "Xml" the text and version of every table inside.
  void Record(const UpdateData& entry);
  // Record for an entry found in the cache, unless a newer version of it is noted already.
  void RecordHeld(const UpdateData& entry);
  void SetProgress(float now, float max);
  void SetState(int state);

  std::unique_ptr<BundleStore> bundles_;
  int versionAttempts_ = 0;
};
