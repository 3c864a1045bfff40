#pragma once
// A sprite atlas description: the names of its sprites with their pixel sizes, in file
// order. The format is a small JSON document:
//
//   { "kind": "atlas", "sprites": [ { "name": "jingbi", "width": 40, "height": 40 }, ... ] }
//
// Parse() throws EngineError naming the first fault. Load() reads a built-in resource
// each time it is called (no cache) and answers none, with a log line, when the resource
// is missing, broken or not an atlas. What it returns is owned by the caller's pointer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UIAtlas {
public:
  struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
  };

  static UIAtlas Parse(std::string_view text, std::string path);
  static std::shared_ptr<const UIAtlas> Load(std::string_view path);

  // The resource path the atlas was read from ("Atlas/NewMainAtlas").
  const std::string& Path() const { return path_; }
  const std::vector<Sprite>& Sprites() const { return sprites_; }
  // The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const;

private:
  std::string path_;
  std::vector<Sprite> sprites_;
};

}  // namespace engine
