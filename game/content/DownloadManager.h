#pragma once
// Bundle loading and caching. A bundle is asked for by name (AddDown): from the packaged
// assets, or, when the update stored a newer version of it, through the engine's bundle
// cache from the content server. Dependencies come from the platform's manifest bundle; at
// most DOWNCOUNT_MAX loads run at once. Main bundles stay loaded in saveList; model bundles
// ("role_", "Pet_", "Effect_") become a hidden template in saveMod, counted by reference and
// purged in batches; dependency bundles live only in their CustomBundle records.
// Its event table carries EVENT_DOWNLOAD_COMPLETE (args: an empty array) when the last
// running load ends.
// Lifetime: the maps are process-wide statics; what a handler receives (a template object or
//   an asset) is valid during the call and afterwards only through a Ref or shared_ptr.
// Failures: a failed load logs, lands in errorList and calls its handlers with nullptr; a
//   failing handler is logged and the others still run. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content_formats/BundleManifest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "game/core/LowerStringComparer.h"
#include "game/core/ManagerBase.h"
#include "game/core/eventHandler.h"

namespace engine {
class Asset;
class AssetBundle;
class Object;
}  // namespace engine

class CustomBundle;

class DownloadManager : public ManagerBase<DownloadManager> {
public:
  static constexpr int EVENT_DOWNLOAD_COMPLETE = -30001;
  static constexpr int MODMAXCACHE = 15;
  static constexpr int DOWNCOUNT_MAX = 3;

  // Gets the loaded object (a model template or the bundle's asset of the same name) or
  // nullptr.
  using downHandler = std::function<void(engine::Object*)>;
  // Several handlers of one name, called in the order they were added; empty: none.
  using Handlers = std::vector<downHandler>;
  struct Queued {
    std::string name;
    Handlers handlers;
  };
  template <class V>
  using NameMap = std::unordered_map<std::string, V, LowerStringComparer, LowerStringComparer>;

  // The queued loads in queue order (names ignoring case).
  static inline std::vector<Queued> downloadList;
  static inline NameMap<Handlers> downloadingList;
  static inline NameMap<std::shared_ptr<engine::AssetBundle>> saveList;
  static inline NameMap<engine::Ref<engine::GameObject>> saveMod;
  static inline std::unordered_map<std::string, int> modRefCachedCount;
  static inline std::set<std::string> modNeedUnLoad;
  // The platform's dependency manifest, or nullptr until loaded; kept alive by its asset.
  static inline const content::BundleManifest* bundleManifest = nullptr;
  static inline int nowDownCount = 0;
  static inline int totalDownCount = 0;
  static inline NameMap<float> nowPercents;

  engine::Ref<engine::GameObject> saveInstance;
  std::vector<std::string> errorList;
  std::unordered_set<std::string> mainAssetsList;

  void Init() override;

  void AddDown(const std::string& dn, downHandler dh);
  void CheckDependent(const std::string& dn, downHandler dh);

  engine::Object* GetDownloaded(const std::string& dn);
  // A model template (counted), or nullptr.
  engine::GameObject* GetDownloadedTransform(const std::string& dn);
  // The texture asset named `dn` of a held bundle, or nullptr.
  engine::Asset* GetDownloadedTexture(const std::string& dn);

  void AddRef(const std::string& dn);
  void RemoveRef(const std::string& dn);
  void RemoveSaveMod(const std::string& dn);

  // Releases the bundles of `name` (with unloadAllLoadedObjects also what was loaded from
  // them). For none: everything, every running load is stopped without its callbacks, and
  // the saved registrations of the event table are restored; the manifest, mainAssetsList
  // and errorList stay.
  void Clear(const std::optional<std::string>& name, bool unloadAllLoadedObjects);

  float GetCurrentPercent() const;
  bool isDownloading() const { return nowDownCount != 0; }
  void AddFinishEvent(const eventHandler& eh);

  void DownloadBundleManifest();
  void OnBundleManifestLoaded(engine::Object* result);

  // Back to a fresh process: every static above, the manifest included (for tests).
  static void ResetStatics();

private:
  static bool IsQueued(const std::string& name);
  static bool IsLoading(const std::string& name);
  static Queued* FindQueued(const std::string& name);
  static bool IsModelName(const std::string& name);

  // Takes a slot and starts the load task of a queued name.
  void StartLoad(const std::string& name);
  engine::Task LoadTask(std::string dn);
  engine::Task ClearAssets();
  void Schedule();
  void Store(const std::string& dn, const std::shared_ptr<engine::AssetBundle>& bundle,
             const std::shared_ptr<CustomBundle>& record);
  void CallHandlers(const std::string& dn, std::uint64_t generation);

  // Bumped by every full clear, so a load that was running then never touches the state again.
  static inline std::uint64_t clearGeneration_ = 0;
  static inline std::shared_ptr<engine::Asset> manifestAsset_;
  static inline std::shared_ptr<engine::AssetBundle> manifestBundle_;
};
