#include "game/content/DownloadManager.h"

void DownloadManager::Clear(const std::optional<std::string>& /*name*/, bool /*unloadAllLoadedObjects*/)
{
  // No bundle is loaded yet by this client; the event table is still reset as callers expect.
  ClearEvent();
}
