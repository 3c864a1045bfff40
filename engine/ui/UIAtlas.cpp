#include "engine/ui/UIAtlas.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

int Size(const nlohmann::json& sprite, const char* key, const std::string& where)
{
  const auto it = sprite.find(key);
  if (it == sprite.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
      it->get<long long>() > 1 << 16) {
    throw EngineError(where + ": \"" + key + "\" must be a whole number from 0 to 65536");
  }
  return it->get<int>();
}

}  // namespace

UIAtlas UIAtlas::Parse(std::string_view text, std::string path)
{
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    throw EngineError("atlas " + path + ": not a JSON object");
  }
  const auto kind = root.find("kind");
  if (kind == root.end() || *kind != "atlas") {
    throw EngineError("atlas " + path + ": \"kind\" must be \"atlas\"");
  }
  const auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_array()) {
    throw EngineError("atlas " + path + ": \"sprites\" must be a list");
  }
  UIAtlas atlas;
  atlas.path_ = std::move(path);
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    const auto& entry = (*sprites)[i];
    const std::string where = "atlas " + atlas.path_ + " sprite " + std::to_string(i);
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      throw EngineError(where + ": needs a non-empty \"name\"");
    }
    Sprite sprite{entry["name"].get<std::string>(), Size(entry, "width", where),
                  Size(entry, "height", where)};
    if (atlas.Find(sprite.name) != nullptr) {
      throw EngineError(where + ": the name " + sprite.name + " is used twice");
    }
    atlas.sprites_.push_back(std::move(sprite));
  }
  return atlas;
}

std::shared_ptr<const UIAtlas> UIAtlas::Load(std::string_view path)
{
  auto text = Resources::LoadText(path);
  if (!text) {
    base::Log::Error("atlas not found: " + std::string(path));
    return nullptr;
  }
  try {
    return std::make_shared<const UIAtlas>(Parse(*text, std::string(path)));
  } catch (const EngineError& e) {
    base::Log::Error(e.what());
    return nullptr;
  }
}

const UIAtlas::Sprite* UIAtlas::Find(std::string_view name) const
{
  for (const Sprite& sprite : sprites_) {
    if (sprite.name == name) {
      return &sprite;
    }
  }
  return nullptr;
}

}  // namespace engine
