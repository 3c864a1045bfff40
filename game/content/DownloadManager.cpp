#include "game/content/DownloadManager.h"

#include <algorithm>
#include <any>
#include <exception>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleLoad.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/task/Wait.h"
#include "game/content/CustomBundle.h"
#include "game/content/DownloadData.h"
#include "game/core/Config.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/core/InstanceManager.h"
#include "game/core/SaveManager.h"
#include "game/core/StartUpReport.h"
#include "game/core/ValueTool.h"

namespace {

// A bundle stored by the update this many version numbers behind the installed content is
// considered stale: the packaged copy is newer then.
constexpr int kStaleVersionDistance = 10000;
constexpr std::size_t kManyDependencies = 50;

struct Source {
  std::string location;
  int version = 0;
};

// Where the bundle comes from: the version the update stored for it, through the cache, or
// else the packaged copy. A full package always uses the packaged copy.
Source ChooseSource(const std::string& dn)
{
  const std::string key = base::ToLowerAscii(dn);
  if (!Config::Instance().isUseSmallPkg()) {
    SaveManager::DeleteKey(key);
  }
  if (SaveManager::ContainInt(key)) {
    const int stored = SaveManager::LoadInt(key);
    if (GameData::cacheVersion - stored < kStaleVersionDistance) {
      return {DownloadData::GetDownPath(dn, true, std::to_string(stored)), stored};
    }
  }
  return {DownloadData::GetDownPath(dn, false, ""), ValueTool::GetCacheVersion(GameData::VERSION_PACKAGE)};
}

std::string WithoutSuffix(const std::string& file)
{
  const std::string suffix = DownloadData::PACKAGE;
  const std::size_t stem = file.size() > suffix.size() ? file.size() - suffix.size() : 0;
  const bool suffixed = stem > 0 && base::ToLowerAscii(file.substr(stem)) == suffix;
  if (suffixed) {
    return file.substr(0, stem);
  }
  return file;
}

bool SameName(const std::string& a, std::string_view b)
{
  return LowerStringComparer()(a, b);
}

}  // namespace

void DownloadManager::Init()
{
  DownloadData::nowPlatform = DownloadData::PlatformType::Android;
  if (!saveInstance) {
    engine::GameObject* pool = engine::GameObject::Create("DownInstancePool", &gameObject());
    pool->SetActive(false);
    saveInstance = pool;
  }
  // Start-up is the one moment no download runs: leftovers of an interrupted run go now.
  if (engine::Services::Installed()) {
    engine::BundleCache::Default().CleanTemporaries();
  }
}

bool DownloadManager::IsQueued(const std::string& name)
{
  return FindQueued(name) != nullptr;
}

bool DownloadManager::IsLoading(const std::string& name)
{
  return downloadingList.contains(name);
}

DownloadManager::Queued* DownloadManager::FindQueued(const std::string& name)
{
  auto it = std::find_if(downloadList.begin(), downloadList.end(),
                         [&](const Queued& queued) { return SameName(queued.name, name); });
  return it == downloadList.end() ? nullptr : &*it;
}

bool DownloadManager::IsModelName(const std::string& name)
{
  return name.starts_with("role_") || name.starts_with("Pet_") || name.starts_with("Effect_");
}

void DownloadManager::AddDown(const std::string& dn, downHandler dh)
{
  if (dn.empty()) {
    return;
  }
  mainAssetsList.insert(dn);
  if (saveList.contains(dn) || saveMod.contains(dn)) {
    if (dh) {
      dh(GetDownloaded(dn));
    }
    return;
  }
  if (Queued* queued = FindQueued(dn)) {
    if (dh) {
      queued->handlers.push_back(std::move(dh));
    }
    return;
  }
  if (auto loading = downloadingList.find(dn); loading != downloadingList.end()) {
    if (dh) {
      loading->second.push_back(std::move(dh));
    }
    return;
  }
  if (bundleManifest != nullptr) {
    CheckDependent(dn, std::move(dh));
    return;
  }
  totalDownCount += 1;
  downloadList.push_back({dn, dh ? Handlers{std::move(dh)} : Handlers{}});
  if (nowDownCount < DOWNCOUNT_MAX) {
    StartLoad(dn);
  }
}

void DownloadManager::CheckDependent(const std::string& dn, downHandler dh)
{
  const std::vector<std::string> files =
      bundleManifest->AllDependencies(base::ToLowerAscii(dn) + DownloadData::PACKAGE);
  if (files.size() > kManyDependencies) {
    base::Log::Warning("dependens > 50 " + dn);
  }
  std::vector<std::shared_ptr<CustomBundle>> records;
  for (const std::string& file : files) {
    const std::string name = WithoutSuffix(file);
    records.push_back(CustomBundle::GetCustomBundle(name, std::nullopt));
    if (!IsQueued(name) && !IsLoading(name)) {
      totalDownCount += 1;
      downloadList.push_back({name, {}});
      if (nowDownCount <= DOWNCOUNT_MAX - 1) {
        StartLoad(name);
      }
    }
  }
  const auto record = CustomBundle::GetCustomBundle(dn, std::move(records));
  if (IsQueued(dn) || IsLoading(dn)) {
    return;
  }
  totalDownCount += 1;
  downloadList.push_back({dn, dh ? Handlers{std::move(dh)} : Handlers{}});
  if (nowDownCount <= DOWNCOUNT_MAX - 1 && record->IsDependencesComplated()) {
    StartLoad(dn);
  }
}

void DownloadManager::StartLoad(const std::string& name)
{
  nowDownCount += 1;
  StartCoroutine(LoadTask(name));
}

engine::Task DownloadManager::LoadTask(std::string dn)
{
  const std::uint64_t generation = clearGeneration_;
  Handlers queuedHandlers;
  if (auto it = std::find_if(downloadList.begin(), downloadList.end(),
                             [&](const Queued& queued) { return SameName(queued.name, dn); });
      it != downloadList.end()) {
    queuedHandlers = std::move(it->handlers);
    downloadList.erase(it);
  }
  downloadingList[dn] = std::move(queuedHandlers);

  const std::shared_ptr<CustomBundle> record = CustomBundle::GetHasCustomBundle(dn);
  std::shared_ptr<engine::AssetBundle> loaded;
  std::string url;
  std::string error;
  bool loadMade = false;
  if (!record || !record->isDownloaded) {
    loadMade = true;
    std::unique_ptr<engine::BundleLoad> load;
    try {
      const Source source = ChooseSource(dn);
      url = source.location;
      load = std::make_unique<engine::BundleLoad>(engine::BundleCache::Default(), source.location,
                                                  source.version, dn);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (load) {
      // Even a packaged file is handed over in a later frame, as every engine load is.
      nowPercents[dn] = 0.0F;
      co_await engine::NextFrame();
      while (!load->Poll()) {
        nowPercents[dn] = load->Progress();
        co_await engine::NextFrame();
      }
      loaded = load->Bundle();
      error = load->Error();
    }
    nowPercents.erase(dn);
  }

  if (!loaded && !(record && record->isDownloaded)) {
    if (SameName(dn, DownloadData::PlatformName())) {
      // Start-up goes on without a manifest; later requests load without dependencies.
      StartUpReport::ManifestLoaded();
    } else {
      const std::string& what = url.empty() ? dn : url;  // no URL when the source could not be chosen
      Debuger::LogError(what + " " + error);
      errorList.push_back(what);
    }
  } else {
    std::shared_ptr<engine::AssetBundle> bundle = loaded;
    if (record) {
      if (loadMade) {
        record->SetBundle(loaded);
      }
      if (!record->IsDependencesComplated()) {
        Debuger::LogError("Dependencens no download complate! wait ! " + dn);
        while (!record->IsDependencesComplated()) {
          co_await engine::NextFrame();
        }
      }
      bundle = record->bundle;
    }
    Store(dn, bundle, record);
  }

  if (generation != clearGeneration_) {
    co_return;
  }
  CallHandlers(dn, generation);
  if (generation != clearGeneration_) {
    co_return;  // a handler cleared everything: this load is gone with the rest
  }
  downloadingList.erase(dn);
  Schedule();
}

void DownloadManager::Store(const std::string& dn, const std::shared_ptr<engine::AssetBundle>& bundle,
                            const std::shared_ptr<CustomBundle>& record)
{
  if (!bundle) {
    return;
  }
  const bool isMain = mainAssetsList.contains(dn);
  if (!IsModelName(dn)) {
    if (isMain) {
      saveList[dn] = bundle;
    }
    return;
  }
  engine::GameObject* model = nullptr;
  if (auto asset = bundle->LoadAsset(dn, content::AssetKind::ObjectTemplate)) {
    try {
      model = asset->GetTemplate()->Instantiate(saveInstance.Get());
    } catch (const engine::EngineError& e) {
      Debuger::LogError("model " + dn + " does not build: " + e.what());
    }
  }
  if (model == nullptr) {
    if (isMain || bundleManifest == nullptr) {
      saveList[dn] = bundle;
    }
    return;
  }
  model->SetName(dn);
  saveMod[dn] = model;
  bundle->Unload(false);
  if (record) {
    record->Unload(false);
  }
}

void DownloadManager::CallHandlers(const std::string& dn, std::uint64_t generation)
{
  // Read live, by position: a handler that asks for the same name again (before it is held)
  // joins this list and is called in turn instead of being lost.
  for (std::size_t i = 0; generation == clearGeneration_; ++i) {
    auto it = downloadingList.find(dn);
    if (it == downloadingList.end() || i >= it->second.size()) {
      return;
    }
    const downHandler handler = it->second[i];
    try {
      // Each requester gets its own reference to a model template.
      handler(GetDownloaded(dn));
    } catch (const std::exception& e) {
      Debuger::LogError(std::string("downloca call back error :") + e.what());
    }
  }
}

void DownloadManager::Schedule()
{
  if (!downloadList.empty()) {
    std::size_t running = downloadingList.size();
    std::vector<std::string> picked;
    for (const Queued& queued : downloadList) {
      auto record = CustomBundle::sharedBundleList.find(queued.name);
      if (record != CustomBundle::sharedBundleList.end() && !record->second->IsDependencesComplated()) {
        continue;
      }
      if (running > static_cast<std::size_t>(DOWNCOUNT_MAX - 1)) {
        break;
      }
      picked.push_back(queued.name);
      ++running;
    }
    // The slots of the finished loads pass on to the picked ones: nowDownCount stays.
    for (const std::string& name : picked) {
      if (IsQueued(name)) {
        StartCoroutine(LoadTask(name));
      }
    }
    return;
  }
  nowDownCount -= 1;
  if (downloadingList.empty()) {
    nowDownCount = 0;
    CustomBundle::UnLoadNoRef();
    DoEvent(EVENT_DOWNLOAD_COMPLETE, std::vector<std::any>{});
  }
}

engine::Object* DownloadManager::GetDownloaded(const std::string& dn)
{
  if (auto mod = saveMod.find(dn); mod != saveMod.end()) {
    AddRef(dn);
    return mod->second.Get();
  }
  if (auto held = saveList.find(dn); held != saveList.end()) {
    if (SameName(dn, DownloadData::PlatformName())) {
      // The manifest bundle holds the dependency manifest, never an asset of its own name:
      // its handler reads the manifest itself, and a lookup would only log a miss.
      return nullptr;
    }
    return held->second->LoadAsset(dn).get();  // the bundle keeps the asset
  }
  return nullptr;
}

engine::GameObject* DownloadManager::GetDownloadedTransform(const std::string& dn)
{
  if (auto mod = saveMod.find(dn); mod != saveMod.end()) {
    AddRef(dn);
    return mod->second.Get();
  }
  // Objects of a held bundle are templates until instantiated: none is a scene object yet.
  return nullptr;
}

engine::Asset* DownloadManager::GetDownloadedTexture(const std::string& dn)
{
  if (auto held = saveList.find(dn); held != saveList.end()) {
    return held->second->LoadAsset(dn, content::AssetKind::Texture).get();
  }
  return nullptr;
}

void DownloadManager::AddRef(const std::string& dn)
{
  modNeedUnLoad.erase(dn);
  modRefCachedCount[dn] += 1;
}

void DownloadManager::RemoveRef(const std::string& dn)
{
  if (auto count = modRefCachedCount.find(dn); count != modRefCachedCount.end()) {
    count->second -= 1;
    if (count->second <= 0) {
      modNeedUnLoad.insert(dn);
    }
  }
  if (modNeedUnLoad.size() <= static_cast<std::size_t>(MODMAXCACHE)) {
    return;
  }
  InstanceManager* pools = InstanceManager::instance();
  for (const std::string& name : modNeedUnLoad) {
    RemoveSaveMod(name);
    modRefCachedCount.erase(name);
    if (pools != nullptr) {
      pools->RemovePool(name);
    }
    Debuger::Log("Clear Unused mod" + name);
  }
  StartCoroutine(ClearAssets());
  modNeedUnLoad.clear();
}

void DownloadManager::RemoveSaveMod(const std::string& dn)
{
  if (auto mod = saveMod.find(dn); mod != saveMod.end()) {
    engine::DestroyImmediate(mod->second.Get());
    saveMod.erase(mod);
  }
}

engine::Task DownloadManager::ClearAssets()
{
  co_await engine::WaitRealSeconds(0.5);
  engine::AssetBundle::UnloadUnusedAssets();
}

void DownloadManager::Clear(const std::optional<std::string>& name, bool unloadAllLoadedObjects)
{
  if (name) {
    if (auto held = saveList.find(*name); held != saveList.end()) {
      held->second->Unload(unloadAllLoadedObjects);
      saveList.erase(held);
    }
    CustomBundle::UnloadBundle(*name, unloadAllLoadedObjects);
    return;
  }
  for (const auto& [held, bundle] : saveList) {
    bundle->Unload(unloadAllLoadedObjects);
  }
  clearGeneration_ += 1;
  StopAllCoroutines();
  nowDownCount = 0;
  nowPercents.clear();
  totalDownCount = 0;
  saveList.clear();
  saveMod.clear();
  modRefCachedCount.clear();
  modNeedUnLoad.clear();
  if (saveInstance) {
    std::vector<engine::GameObject*> children;
    for (const auto& child : saveInstance->Children()) {
      children.push_back(child.get());
    }
    for (engine::GameObject* child : children) {
      engine::DestroyImmediate(child);
    }
  }
  downloadList.clear();
  downloadingList.clear();
  CustomBundle::UnloadAll(unloadAllLoadedObjects);
  ClearEvent();
}

float DownloadManager::GetCurrentPercent() const
{
  if (totalDownCount == 0) {
    return 1.0F;
  }
  float remaining = 0.0F;
  for (const auto& [name, progress] : nowPercents) {
    remaining += 1.0F - progress;
  }
  const auto total = static_cast<float>(totalDownCount);
  return (total - static_cast<float>(downloadList.size()) - remaining) / total;
}

void DownloadManager::AddFinishEvent(const eventHandler& eh)
{
  if (!isDownloading()) {
    eh(EventArgs{std::vector<std::any>{}});
    return;
  }
  AddEvent(EVENT_DOWNLOAD_COMPLETE, eh);
}

void DownloadManager::DownloadBundleManifest()
{
  AddDown(std::string(DownloadData::PlatformName()),
          [this](engine::Object* result) { OnBundleManifestLoaded(result); });
}

void DownloadManager::OnBundleManifestLoaded(engine::Object* /*result*/)
{
  const std::string platform(DownloadData::PlatformName());
  auto held = saveList.find(platform);
  if (held == saveList.end()) {
    return;
  }
  auto asset = held->second->LoadAsset(content::BundleManifest::kManifestAsset, content::AssetKind::Manifest);
  if (asset) {
    try {
      bundleManifest = &asset->GetManifest();
      manifestAsset_ = asset;
    } catch (const engine::EngineError& e) {
      Debuger::LogError(std::string("bundle manifest unreadable: ") + e.what());
    }
  } else {
    Debuger::LogError("bundle " + platform + " holds no dependency manifest");
  }
  // The manifest bundle stays loaded; it is only no longer a held main bundle.
  manifestBundle_ = held->second;
  saveList.erase(held);
  StartUpReport::ManifestLoaded();
}

void DownloadManager::ResetStatics()
{
  clearGeneration_ += 1;
  downloadList.clear();
  downloadingList.clear();
  saveList.clear();
  saveMod.clear();
  modRefCachedCount.clear();
  modNeedUnLoad.clear();
  bundleManifest = nullptr;
  manifestAsset_.reset();
  manifestBundle_.reset();
  nowDownCount = 0;
  totalDownCount = 0;
  nowPercents.clear();
  CustomBundle::UnloadAll(false);
}
