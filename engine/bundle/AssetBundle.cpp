/*
 * Opens a bundle from memory or a file, hands out its assets by name and lets them go. FromFile
 * reads the whole file and passes it to FromBytes, which builds the reader; LoadAsset turns a
 * reader entry into an Asset once and caches it in loaded_. Unload drops the reader, after which
 * lookups find nothing, and either releases the loaded assets or moves them to a process-wide list
 * that UnloadUnusedAssets prunes.
 */
#include "engine/bundle/AssetBundle.h"

#include <fstream>
#include <iterator>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "content_formats/FormatError.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

// Assets whose bundle was unloaded without its objects: kept until nobody holds them and
// UnloadUnusedAssets runs, like any engine-wide release of unreferenced assets.
std::vector<std::shared_ptr<Asset>>& KeptAssets()
{
  static std::vector<std::shared_ptr<Asset>> kept;
  return kept;
}

}  // namespace

AssetBundle::AssetBundle(content::AssetBundleReader reader, std::string name)
    : name_(std::move(name)), reader_(std::move(reader))
{
}

AssetBundle::~AssetBundle()
{
  // A bundle dropped without Unload behaves like Unload(false): its loaded objects live on.
  if (IsLoaded()) {
    Unload(false);
  }
}

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::span<const std::byte> bytes, std::string name)
{
  try {
    // The reader is given the name before the next line moves it away.
    content::AssetBundleReader reader(bytes, name);
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(reader), std::move(name)));
  } catch (const content::FormatError& e) {
    throw EngineError(std::string("cannot open bundle: ") + e.what());
  }
}

std::shared_ptr<AssetBundle> AssetBundle::FromFile(const std::filesystem::path& file, std::string name)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw EngineError("cannot open bundle " + name + ": cannot read " + file.string());
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw EngineError("cannot open bundle " + name + ": read error in " + file.string());
  }
  return FromBytes(std::as_bytes(std::span(text)), std::move(name));
}

std::vector<std::string> AssetBundle::Dependencies() const
{
  return reader_ ? reader_->Dependencies() : std::vector<std::string>{};
}

bool AssetBundle::Contains(std::string_view assetName) const
{
  return reader_ && reader_->Find(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::AssetNames() const
{
  std::vector<std::string> names;
  if (reader_) {
    for (const auto& asset : reader_->Assets()) {
      names.push_back(asset.name);
    }
  }
  return names;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName)
{
  if (!reader_) {
    base::Log::Warning("bundle " + name_ + " is unloaded: no asset " + std::string(assetName));
    return nullptr;
  }
  // The cache key ignores ASCII case, so once "Hero" is loaded, "HERO" gets the same Asset.
  const std::string key = base::ToLowerAscii(assetName);
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    return it->second;
  }
  const content::BundleAsset* found = reader_->Find(assetName);
  if (found == nullptr) {
    base::Log::Info("bundle " + name_ + " has no asset " + std::string(assetName));
    return nullptr;
  }
  // The entry is copied, not moved, because the reader still needs it for Contains and AssetNames.
  auto asset = std::make_shared<Asset>(name_, *found);
  loaded_.emplace(key, asset);
  return asset;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, content::AssetKind kind)
{
  // Contains has to come first: it is false for an unloaded bundle or a missing name, which keeps
  // the dereference of Find's result valid. A wrong kind gives nullptr before anything is created
  // or cached.
  if (!Contains(assetName) || reader_->Find(assetName)->kind != kind) {
    return nullptr;
  }
  return LoadAsset(assetName);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
  for (auto& [key, asset] : loaded_) {
    if (unloadAllLoadedObjects) {
      // Release acts on the shared object, so users still holding the asset find it emptied.
      asset->Release();
    } else {
      // Moving hands over the cache's own reference, so the use count does not grow; the null left
      // in the map goes with clear().
      KeptAssets().push_back(std::move(asset));
    }
  }
  loaded_.clear();
  // A second Unload finds an empty map and no reader, and changes nothing.
  reader_.reset();
}

int AssetBundle::UnloadUnusedAssets()
{
  auto& kept = KeptAssets();
  const std::size_t before = kept.size();
  // A count of 1 means the list is the last owner. With three assets kept and one still held
  // elsewhere, two are erased and 2 is returned.
  std::erase_if(kept, [](const std::shared_ptr<Asset>& asset) { return asset.use_count() == 1; });
  return static_cast<int>(before - kept.size());
}

std::size_t AssetBundle::KeptAssetCount()
{
  return KeptAssets().size();
}

}  // namespace engine
