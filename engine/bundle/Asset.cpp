/*
 * Holds one asset's bytes and turns them into a template or manifest on first request, caching the
 * result. A typed view tries its cache, then RequireKind, then parses; a parse that throws leaves
 * the cache empty, so the next call tries again. Release empties both caches, which sends later
 * requests into RequireKind, where they throw.
 */
#include "engine/bundle/Asset.h"

#include "content_formats/FormatError.h"
#include "engine/core/EngineError.h"
#include "engine/core/Template.h"

namespace engine {

Asset::Asset(std::string bundleName, content::BundleAsset asset)
    : Object(std::move(asset.name)),
      bundleName_(std::move(bundleName)),
      kind_(asset.kind),
      bytes_(std::move(asset.data))
{
}

std::string_view Asset::Text() const
{
  // A view into bytes_, neither copied nor null-terminated; it must not be used after Release.
  return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
}

std::shared_ptr<const Template> Asset::GetTemplate() const
{
  if (!template_) {
    RequireKind(content::AssetKind::ObjectTemplate, "an object template");
    template_ = Template::Parse(Text(), bundleName_ + "/" + Name());
  }
  return template_;
}

const content::BundleManifest& Asset::GetManifest() const
{
  if (!manifest_) {
    RequireKind(content::AssetKind::Manifest, "a bundle manifest");
    try {
      manifest_ = std::make_unique<content::BundleManifest>(content::BundleManifest::FromBytes(bytes_));
    } catch (const content::FormatError& e) {
      throw EngineError("asset " + bundleName_ + "/" + Name() + ": " + e.what());
    }
  }
  return *manifest_;
}

void Asset::Release()
{
  released_ = true;
  bytes_.clear();
  // clear() alone keeps the capacity, and holders may keep this object alive long after its
  // release.
  bytes_.shrink_to_fit();
  template_.reset();
  // Holders of the template share ownership and keep theirs, but a reference from GetManifest ends
  // here.
  manifest_.reset();
  MarkDead();
}

void Asset::RequireKind(content::AssetKind kind, const char* what) const
{
  if (released_) {
    throw EngineError("asset " + bundleName_ + "/" + Name() + " has been unloaded");
  }
  if (kind_ != kind) {
    throw EngineError("asset " + bundleName_ + "/" + Name() + " is not " + what);
  }
}

}  // namespace engine
