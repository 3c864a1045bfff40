#pragma once
// A loaded asset bundle (the ".assetpk" format of content_formats) and the process's store
// of the assets loaded from bundles.
// Ownership: a bundle keeps the assets loaded from it; LoadAsset returns the same Asset for
//   the same name while the bundle is loaded. Unload(false) lets the loaded assets live on
//   (a model keeps its template); they go when nobody holds them any more and
//   UnloadUnusedAssets runs. Unload(true) also unloads them: their Refs read none at once.
// Failures: FromBytes / FromFile throw EngineError naming the bundle for bad or unreadable
//   bytes; lookups answer nullptr and log. Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/AssetBundleReader.h"
#include "engine/bundle/Asset.h"

namespace engine {

class AssetBundle {
public:
  static std::shared_ptr<AssetBundle> FromBytes(std::span<const std::byte> bytes, std::string name);
  static std::shared_ptr<AssetBundle> FromFile(const std::filesystem::path& file, std::string name);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return reader_.has_value(); }
  // The bundles this one was built against, by bundle name (empty once unloaded).
  std::vector<std::string> Dependencies() const;
  bool Contains(std::string_view assetName) const;
  // The names of its assets, in file order (empty once unloaded).
  std::vector<std::string> AssetNames() const;

  // The asset of that name (ignoring case); nullptr when absent or when the bundle is unloaded.
  std::shared_ptr<Asset> LoadAsset(std::string_view assetName);
  // As LoadAsset, but nullptr also when the asset is of another kind.
  std::shared_ptr<Asset> LoadAsset(std::string_view assetName, content::AssetKind kind);

  void Unload(bool unloadAllLoadedObjects);

  // Drops every asset of an unloaded bundle that nothing else holds; returns how many.
  static int UnloadUnusedAssets();
  // Assets of unloaded bundles still kept (held by someone, or not yet released).
  static std::size_t KeptAssetCount();

private:
  AssetBundle(content::AssetBundleReader reader, std::string name);

  std::string name_;
  std::optional<content::AssetBundleReader> reader_;
  std::map<std::string, std::shared_ptr<Asset>> loaded_;  // folded name → asset
};

}  // namespace engine
