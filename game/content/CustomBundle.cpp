#include "game/content/CustomBundle.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "engine/bundle/AssetBundle.h"

namespace {

void ForgetName(const std::string& lowerName)
{
  auto& names = CustomBundle::bundleNameList;
  names.erase(std::remove(names.begin(), names.end(), lowerName), names.end());
}

}  // namespace

CustomBundle::CustomBundle(std::string name, std::optional<std::vector<std::shared_ptr<CustomBundle>>> deps)
    : dependences(std::move(deps)), bundleName(std::move(name))
{
}

std::shared_ptr<CustomBundle> CustomBundle::GetHasCustomBundle(const std::string& name)
{
  CheckCacheBundleCount();
  auto it = sharedBundleList.find(name);
  return it == sharedBundleList.end() ? nullptr : it->second;
}

std::shared_ptr<CustomBundle> CustomBundle::GetCustomBundle(
    const std::string& name, std::optional<std::vector<std::shared_ptr<CustomBundle>>> deps)
{
  const std::string lower = base::ToLowerAscii(name);
  ForgetName(lower);
  bundleNameList.push_back(lower);
  std::shared_ptr<CustomBundle> record;
  if (auto it = sharedBundleList.find(name); it != sharedBundleList.end()) {
    record = it->second;
    record->refCount += 1;
  } else {
    record = std::make_shared<CustomBundle>(name, std::move(deps));
    sharedBundleList.emplace(name, record);
  }
  CheckCacheBundleCount();
  return record;
}

void CustomBundle::SetBundle(std::shared_ptr<engine::AssetBundle> loaded)
{
  bundle = std::move(loaded);
  isDownloaded = true;
  CheckCacheBundleCount();
}

bool CustomBundle::IsDependencesComplated() const
{
  if (!dependences) {
    return true;
  }
  return std::all_of(dependences->begin(), dependences->end(),
                     [](const std::shared_ptr<CustomBundle>& d) { return !d || d->isDownloaded; });
}

void CustomBundle::Unload(bool deep)
{
  refCount -= 1;
  if (dependences) {
    // Taken out first: a dependency cycle must not bring us back here through the same list.
    auto deps = std::move(*dependences);
    dependences.reset();
    for (const auto& dependency : deps) {
      if (dependency) {
        dependency->Unload(deep);
      }
    }
  }
}

void CustomBundle::RealUnload(bool deep)
{
  if (bundle) {
    bundle->Unload(deep);
  }
  // Keeps this record alive until we are done: the list may hold its last reference.
  const auto self = sharedBundleList.find(bundleName);
  std::shared_ptr<CustomBundle> keep;
  if (self != sharedBundleList.end() && self->second.get() == this) {
    keep = self->second;
    sharedBundleList.erase(self);
  }
  ForgetName(base::ToLowerAscii(bundleName));
}

void CustomBundle::UnloadBundle(const std::string& name, bool deep)
{
  auto it = sharedBundleList.find(name);
  if (it == sharedBundleList.end()) {
    return;
  }
  const std::shared_ptr<CustomBundle> record = it->second;
  if (record->dependences) {
    for (const auto& dependency : *record->dependences) {
      if (dependency) {
        dependency->RealUnload(deep);
      }
    }
  }
  record->RealUnload(deep);
}

void CustomBundle::UnLoadNoRef()
{
  std::vector<std::shared_ptr<CustomBundle>> unreferenced;
  for (const auto& [name, record] : sharedBundleList) {
    if (record->refCount <= 0) {
      unreferenced.push_back(record);
    }
  }
  for (const auto& record : unreferenced) {
    record->RealUnload(false);
  }
}

void CustomBundle::UnloadAll(bool deep)
{
  for (const auto& [name, record] : sharedBundleList) {
    if (record->bundle) {
      record->bundle->Unload(deep);
    }
  }
  sharedBundleList.clear();
  bundleNameList.clear();
}

void CustomBundle::CheckCacheBundleCount()
{
  const auto limit = static_cast<std::size_t>(CACHEMAX);
  std::size_t index = 0;
  while (bundleNameList.size() > limit && index < limit) {
    const std::string name = bundleNameList[index];
    auto it = sharedBundleList.find(name);
    if (it == sharedBundleList.end()) {
      // A name without its record holds nothing: drop it and look at the same place again.
      bundleNameList.erase(bundleNameList.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    if (it->second->refCount != 0) {
      ++index;
      continue;
    }
    it->second->RealUnload(false);
  }
  if (bundleNameList.size() > limit) {
    base::Log::Warning(" assetbundle 缓存数量超过最大值！ " + std::to_string(index));
  }
}
