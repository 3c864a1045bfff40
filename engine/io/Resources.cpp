/*
 * Finds files by relative path under an ordered list of folders and turns them into text,
 * templates, scenes or textures. One process-wide state holds the folder list and two caches.
 * Templates and textures go through LoadCached, so a repeated path answers the same shared object,
 * while text and scenes are read from disk on every call. Whatever the caches do not answer is
 * looked up by Locate, so a folder must be added before anything in it can be found.
 */
#include "engine/io/Resources.h"

#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/core/Template.h"
#include "engine/canvas/Texture2D.h"

namespace engine {

namespace {

// The transparent std::less<> lets find() take a string_view without building a std::string for
// each lookup.
template <class T>
using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

// The cache keys are resource paths without folder or extension, so an entry depends on the folder
// list it was found with.
struct ResourceState {
  std::vector<std::filesystem::path> folders;
  Cache<Template> templates;
  Cache<Texture2D> textures;
};

// Built on the first call, so it can be used even while other static objects are still being
// initialised.
ResourceState& State()
{
  static ResourceState state;
  return state;
}

// Compares whole path components: "a/../b" is refused, "a..b" passes.
bool IsSafeRelative(std::string_view path)
{
  const std::filesystem::path p(path);
  if (p.empty() || p.is_absolute()) {
    return false;
  }
  for (const auto& part : p) {
    if (part == "..") {
      return false;
    }
  }
  return true;
}

// Binary mode keeps the bytes as they are, which PNG data needs. An empty file answers an empty
// string; none means the file could not be opened.
std::optional<std::string> ReadAll(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What was loaded before, else the file `path` + `extension` read and made by `make`, which
// logs its own failures and answers null; a failure is not kept, so a later call tries again.
template <class T, class Make>
std::shared_ptr<const T> LoadCached(Cache<T>& cache, std::string_view path, const char* extension,
                                    std::string_view kind, Make make)
{
  if (auto it = cache.find(path); it != cache.end()) {
    return it->second;
  }
  auto file = Resources::Locate(path, {extension});
  if (!file) {
    base::Log::Error(std::string(kind) + " not found: " + std::string(path));
    return nullptr;
  }
  // A file that cannot be opened reaches `make` as empty text, just like an empty file.
  std::shared_ptr<const T> loaded = make(ReadAll(*file).value_or(""));
  if (loaded) {
    cache.emplace(std::string(path), loaded);
  }
  return loaded;
}

}  // namespace

void Resources::AddFolder(const std::filesystem::path& folder) { State().folders.push_back(folder); }

// The caches go with the folders; otherwise an entry from an old folder would hide the file of a
// new one. Objects already handed out live on through their shared pointers.
void Resources::ClearFolders()
{
  State().folders.clear();
  State().templates.clear();
  State().textures.clear();
}

const std::vector<std::filesystem::path>& Resources::Folders() { return State().folders; }

std::optional<std::filesystem::path> Resources::Locate(std::string_view path, const std::vector<std::string>& extensions)
{
  if (!IsSafeRelative(path)) {
    base::Log::Error("resource path refused: " + std::string(path));
    return std::nullopt;
  }
  // Folder order outranks extension order: for LoadText("a"), a.json in the first folder wins over
  // a.txt in the second.
  for (const auto& folder : State().folders) {
    for (const std::string& extension : extensions) {
      std::filesystem::path candidate = folder / (std::string(path) + extension);
      // With an error code, a failing query counts as "no such file" here instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        return candidate;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
  // The empty extension comes first, so a path that already names its full file name is matched as
  // it stands.
  auto file = Locate(path, {"", ".txt", ".json", ".bytes"});
  if (!file) {
    base::Log::Warning("resource not found: " + std::string(path));
    return std::nullopt;
  }
  return ReadAll(*file);
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path)
{
  return LoadCached(State().templates, path, ".json", "template", [&](const std::string& text) {
    try {
      return Template::Parse(text, std::string(path));
    } catch (const EngineError& e) {
      base::Log::Error(e.what());
      return std::shared_ptr<const Template>();
    }
  });
}

std::optional<std::vector<std::shared_ptr<const Template>>> Resources::LoadScene(std::string_view path)
{
  auto file = Locate(path, {".json"});
  if (!file) {
    base::Log::Error("scene file not found: " + std::string(path));
    return std::nullopt;
  }
  // With exceptions switched off, bad or empty text gives a discarded value. The tests below run
  // in this order because indexing a const object needs the key to exist.
  const auto root = nlohmann::json::parse(ReadAll(*file).value_or(""), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    base::Log::Error("scene file " + std::string(path) + " must be an object with an \"objects\" array");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<const Template>> objects;
  // One bad node gives up the whole scene; the templates made before it are dropped.
  try {
    for (const auto& node : root["objects"]) {
      objects.push_back(Template::FromJson(node, std::string(path)));
    }
  } catch (const EngineError& e) {
    base::Log::Error(e.what());
    return std::nullopt;
  }
  return objects;
}

std::shared_ptr<const Texture2D> Resources::LoadTexture(std::string_view path)
{
  return LoadCached(State().textures, path, ".png", "texture", [&](const std::string& bytes) {
    auto texture = std::make_shared<Texture2D>(0, 0);
    try {
      texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const EngineError& e) {
      base::Log::Error("texture " + std::string(path) + ": " + e.what());
      return std::shared_ptr<const Texture2D>();
    }
    // The lambda's result type is deduced, so both returns must name the same pointer-to-const
    // type.
    return std::shared_ptr<const Texture2D>(texture);
  });
}

}  // namespace engine
