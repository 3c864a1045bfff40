#pragma once
// Loads one bundle, from a local file (the packaged assets) or through the versioned bundle
// cache (read from the device when cached at that version, fetched into the cache first
// otherwise). The caller polls it once per frame until it is done.
// A cached entry that does not open (a damaged file) is evicted and fetched again, once:
// a cache entry is either loadable or absent.
// Ownership: the load owns its download (dropping the load aborts it) and hands out the
//   bundle it opened through Bundle(), shared. Failures end the load with Error() text and
//   no bundle; nothing throws after construction. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/bundle/BundleCache.h"

namespace engine {

class AssetBundle;

class BundleLoad {
public:
  // `location` with "://" is a URL and goes through `cache` at `version` (crc 0: unchecked);
  // anything else is a local file path, read directly.
  BundleLoad(BundleCache cache, std::string location, int version, std::string bundleName,
             std::uint32_t crc = 0);

  // Advances the load; true once it is done.
  bool Poll();
  bool IsDone() const { return done_; }
  // 0..1 while running, 1 when done.
  float Progress() const;
  // Empty on success.
  const std::string& Error() const { return error_; }
  const std::string& Location() const { return location_; }
  std::shared_ptr<AssetBundle> Bundle() const { return bundle_; }

  static bool IsUrl(const std::string& location);

private:
  void Finish(std::shared_ptr<AssetBundle> bundle, std::string error);
  void OpenCached();

  BundleCache cache_;
  std::string location_;
  int version_;
  std::string bundleName_;
  std::uint32_t crc_;
  std::shared_ptr<BundleCache::Download> download_;
  bool refetched_ = false;
  bool done_ = false;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
