#pragma once
// A published update for the content update's fault and restart tests: the device holds
// 1.9.0; 1.9.1 changed pet_a and pet_b, 1.9.2 changed pet_b again and added room. And the
// rules that must hold at any moment of the update, whatever the network or the process
// does, checked on the preference store and the bundle cache as they are on disk:
// - every cache entry is byte for byte the bundle published for its URL and version;
// - a bundle's stored version names an entry that is in the cache;
// - the stored "type" is the installed version, or the new one with every bundle of it
//   stored and cached.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "VersionManagerTestSupport.h"
#include "content_formats/VersionList.h"
#include "engine/bundle/BundleCache.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestSupport.h"

namespace lumo::test {

class PublishedUpdate {
public:
  struct Bundle {
    std::string name;
    int version;
    std::string text;  // of its one asset, named like the bundle
    std::string bytes;
  };
  static constexpr const char* kInstalled = "1.9.0";
  static constexpr const char* kNewest = "1.9.2";

  // Bundles of about `bytes` bytes each (their text asset is that long).
  explicit PublishedUpdate(std::size_t bytes)
  {
    const auto make = [bytes](const std::string& name, int version, char fill) {
      std::string text = std::string(bytes, fill) + std::to_string(version);
      std::string file = BundleBytes(name, text);
      return Bundle{name, version, std::move(text), std::move(file)};
    };
    bundles = {make("pet_a", 1900001, 'a'), make("pet_b", 1900001, 'b'), make("pet_b", 1900002, 'B'),
               make("room", 1900002, 'r')};
  }

  // Lays the two version folders out as the publishing tool does, with the newest version's
  // full list (which makes it the server's current version) and a table id.
  void WriteTo(const std::filesystem::path& content) const
  {
    PublishFolder(content, 1900001, {{"pet_a", bundles[0].bytes}, {"pet_b", bundles[1].bytes}}, "Update");
    PublishFolder(content, 1900002, {{"pet_b", bundles[2].bytes}, {"room", bundles[3].bytes}}, "Update");
    content::VersionList all;
    for (const Bundle* bundle : Newest()) {
      all.Put({bundle->name, static_cast<std::int32_t>(bundle->bytes.size()), bundle->version, 0});
    }
    WriteFile(content / "1900002" / "Android" / "Version", all.ToString());
    WriteFile(content / "XML" / "Version", "42\n");
  }

  // The bundles of the newest version: each name at its last version.
  std::vector<const Bundle*> Newest() const { return {&bundles[0], &bundles[2], &bundles[3]}; }

  static std::string Url(const std::string& contentUrl, const Bundle& bundle)
  {
    return contentUrl + std::to_string(bundle.version) + "/Android/" + bundle.name + ".assetpk";
  }

  // The first broken rule, or empty. `contentUrl` is the content server as the client was
  // told it (the cache keys hold it).
  std::string Violation(const engine::PreferenceStore& prefs, const engine::BundleCache& cache,
                        const std::string& contentUrl) const
  {
    std::set<std::filesystem::path> entries;
    for (const Bundle& bundle : bundles) {
      const std::string url = Url(contentUrl, bundle);
      const std::filesystem::path entry = cache.PathFor(url, bundle.version);
      entries.insert(entry);
      if (cache.IsCached(url, bundle.version) && ReadFile(entry) != bundle.bytes) {
        return "the cache entry of " + Name(bundle) + " is not the published bundle";
      }
    }
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(cache.Folder(), error)) {
      const std::string file = item.path().filename().string();
      // Downloads in flight and partials kept to resume: never taken for entries.
      const bool temporary = file.ends_with(".tmp") || file.ends_with(".part") || file.ends_with(".resume") ||
                             file.ends_with(".resume.validator");
      if (!temporary && !entries.contains(item.path())) {
        return "the cache holds an entry that matches no published bundle: " + file;
      }
    }
    for (const Bundle& bundle : bundles) {
      if (!prefs.HasKey(bundle.name)) {
        continue;
      }
      const int stored = prefs.GetInt(bundle.name);
      const Bundle* held = Find(bundle.name, stored);
      if (held == nullptr) {
        return bundle.name + " is stored at " + std::to_string(stored) + ", which was never published";
      }
      if (!cache.IsCached(Url(contentUrl, *held), stored)) {
        return Name(*held) + " is stored but not in the cache";
      }
    }
    const std::string type = prefs.GetString("type");
    if (type == kNewest) {
      for (const Bundle* bundle : Newest()) {
        if (prefs.GetInt(bundle->name) != bundle->version) {
          return std::string("type is ") + kNewest + " but " + Name(*bundle) + " is not stored";
        }
      }
    } else if (type != kInstalled) {
      return "type is \"" + type + "\"";
    }
    return {};
  }

  std::vector<Bundle> bundles;

private:
  static std::string Name(const Bundle& bundle) { return bundle.name + "@" + std::to_string(bundle.version); }
  const Bundle* Find(const std::string& name, int version) const
  {
    for (const Bundle& bundle : bundles) {
      if (bundle.name == name && bundle.version == version) {
        return &bundle;
      }
    }
    return nullptr;
  }
};

}  // namespace lumo::test
