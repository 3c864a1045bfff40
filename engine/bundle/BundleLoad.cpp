/*
 * Steps one bundle load through Poll: a local path opens at once, while a URL tries its cache
 * entry, then a download, then the entry again. OpenCached signals a bad entry by leaving done_
 * false, which sends Poll on to fetch or to fail; Finish records the result.
 */
#include "engine/bundle/BundleLoad.h"

#include "base/Log.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/EngineError.h"

namespace engine {

BundleLoad::BundleLoad(BundleCache cache, std::string location, int version, std::string bundleName,
                       std::uint32_t crc)
    : cache_(std::move(cache)),
      location_(std::move(location)),
      version_(version),
      bundleName_(std::move(bundleName)),
      crc_(crc)
{
}

bool BundleLoad::IsUrl(const std::string& location)
{
  return location.find("://") != std::string::npos;
}

bool BundleLoad::Poll()
{
  if (done_) {
    return true;
  }
  try {
    if (!IsUrl(location_)) {
      Finish(AssetBundle::FromFile(location_, bundleName_), {});
      return true;
    }
    // Without a download this is the first poll of a URL; a cached entry that fails to open falls
    // through to the fetch in the same call.
    if (!download_) {
      if (cache_.IsCached(location_, version_)) {
        OpenCached();
        if (done_) {
          return true;
        }
      }
      download_ = cache_.Fetch(location_, version_, 0, crc_);
      return false;
    }
    if (!download_->IsDone()) {
      return false;
    }
    if (!download_->Succeeded()) {
      Finish(nullptr, download_->Error().empty() ? "download failed" : download_->Error());
      return true;
    }
    OpenCached();
    if (!done_) {
      // The file we have just fetched does not open either: the server holds a bad bundle.
      Finish(nullptr, "the downloaded bundle " + bundleName_ + " does not open");
    }
  } catch (const EngineError& e) {
    // Only a local file and the HTTP client being absent get here.
    Finish(nullptr, e.what());
  }
  return done_;
}

void BundleLoad::OpenCached()
{
  try {
    Finish(AssetBundle::FromFile(cache_.PathFor(location_, version_), bundleName_), {});
  } catch (const EngineError& e) {
    base::Log::Warning("bundle cache entry of " + location_ + " does not open (" + e.what() +
                 "); fetching it again");
    cache_.Evict(location_, version_);
    // True only when an earlier cached copy was already evicted, so a bad fresh copy ends the load
    // here; if nothing was cached at first, Poll reports that failure instead.
    if (refetched_) {
      Finish(nullptr, e.what());
    }
    refetched_ = true;
  }
}

float BundleLoad::Progress() const
{
  if (done_) {
    return 1.0F;
  }
  return download_ ? download_->Progress() : 0.0F;
}

void BundleLoad::Finish(std::shared_ptr<AssetBundle> bundle, std::string error)
{
  done_ = true;
  bundle_ = std::move(bundle);
  error_ = std::move(error);
  // The error was taken by value, so releasing the download cannot disturb text it supplied.
  download_.reset();
}

}  // namespace engine
