#pragma once
// Bundle loading and caching. Its event table carries EVENT_DOWNLOAD_COMPLETE.
#include <optional>
#include <string>

#include "game/core/ManagerBase.h"

class DownloadManager : public ManagerBase<DownloadManager> {
public:
  static constexpr int EVENT_DOWNLOAD_COMPLETE = -30001;

  // Releases the bundles of `name` (all of them for none) and restores the saved
  // registrations of the event table.
  void Clear(const std::optional<std::string>& name, bool unloadAllLoadedObjects);
};
