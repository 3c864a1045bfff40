#pragma once
// The shared record of one bundle loaded through the dependency manifest: the loaded engine
// bundle (once there), a reference count, the records it depends on. Records live in the
// process-wide sharedBundleList (names ignoring case) and are shared by shared_ptr, so a
// record dropped from the list stays valid for whoever still links to it.
// The soft limit: when more than CACHEMAX names are listed, unreferenced records among the
// CACHEMAX least recently requested are unloaded; referenced ones never are, so the list may
// stay above the limit (a warning then). Nothing here throws. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/LowerStringComparer.h"

namespace engine {
class AssetBundle;
}

class CustomBundle {
public:
  static constexpr int CACHEMAX = 10;

  static inline std::unordered_map<std::string, std::shared_ptr<CustomBundle>, LowerStringComparer,
                                   LowerStringComparer>
      sharedBundleList;
  // Lower-case names, least recently requested first.
  static inline std::vector<std::string> bundleNameList;

  CustomBundle(std::string name, std::optional<std::vector<std::shared_ptr<CustomBundle>>> dependences);

  std::shared_ptr<engine::AssetBundle> bundle;
  int refCount = 1;
  std::optional<std::vector<std::shared_ptr<CustomBundle>>> dependences;
  std::string bundleName;
  bool isDownloaded = false;

  // The record of `name`, or nullptr; trims the cache first.
  static std::shared_ptr<CustomBundle> GetHasCustomBundle(const std::string& name);
  // The record of `name`, created with `dependences` when absent (else its count goes up and
  // `dependences` is ignored); marks it most recently requested.
  static std::shared_ptr<CustomBundle> GetCustomBundle(
      const std::string& name, std::optional<std::vector<std::shared_ptr<CustomBundle>>> dependences);

  void SetBundle(std::shared_ptr<engine::AssetBundle> loaded);
  bool IsDependencesComplated() const;
  // Drops this record's reference and those it holds on its dependencies.
  void Unload(bool deep);
  // Unloads the engine bundle and forgets the record.
  void RealUnload(bool deep);

  static void UnloadBundle(const std::string& name, bool deep);
  static void UnLoadNoRef();
  static void UnloadAll(bool deep);
  static void CheckCacheBundleCount();
};
