#pragma once
// One asset loaded from a bundle: its name, kind and bytes, with the typed views the game
// asks for. Owned by the process's asset store (AssetBundle); users hold a shared_ptr while
// they need it, and a Ref<Object> reads none once the asset has been unloaded with its
// bundle's objects. The typed views parse once and throw EngineError when the bytes are not
// of that kind or do not parse.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/BundleAsset.h"
#include "content_formats/BundleManifest.h"
#include "engine/core/Object.h"

namespace engine {

class Template;

class Asset final : public Object, public std::enable_shared_from_this<Asset> {
public:
  Asset(std::string bundleName, content::BundleAsset asset);

  content::AssetKind Kind() const { return kind_; }
  const std::string& BundleName() const { return bundleName_; }
  const std::vector<std::byte>& Bytes() const { return bytes_; }
  std::string_view Text() const;

  // An ObjectTemplate asset as an engine template.
  std::shared_ptr<const Template> GetTemplate() const;
  // The dependency manifest of a platform's manifest bundle.
  const content::BundleManifest& GetManifest() const;

  // Unloaded with its bundle's objects: the bytes go and every Ref to it reads none.
  void Release();
  bool IsReleased() const { return released_; }

private:
  void RequireKind(content::AssetKind kind, const char* what) const;

  std::string bundleName_;
  content::AssetKind kind_;
  std::vector<std::byte> bytes_;
  mutable std::shared_ptr<const Template> template_;
  mutable std::unique_ptr<content::BundleManifest> manifest_;
  bool released_ = false;
};

}  // namespace engine
