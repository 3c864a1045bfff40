#pragma once
// The pictures of the window back end: each sprite atlas's description and image (the PNG
// beside the description in the resource folders), and the textures of both kits, each made
// into a renderer texture once and kept while it is drawn. A texture stays valid until the
// next EndFrame. An atlas or image that is missing or broken is logged once and answers none
// (the renderer then draws a placeholder). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/sdl/SdlPainter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;
class UIAtlas;

class SdlImageCache {
public:
  struct AtlasSprite {
    Vector2 size;                         // the sprite's size in the atlas
    std::optional<TextureRegion> region;  // none: the atlas has no picture for it
    SliceBorder border;
  };

  explicit SdlImageCache(SDL_Renderer* renderer);
  ~SdlImageCache();
  SdlImageCache(const SdlImageCache&) = delete;
  SdlImageCache& operator=(const SdlImageCache&) = delete;

  // A sprite of an atlas by resource path and name; none when either is missing.
  std::optional<AtlasSprite> Sprite(const std::string& atlas, const std::string& name);
  // A canvas texture as a renderer texture, made again when its pixels change.
  SDL_Texture* Texture(const std::shared_ptr<const Texture2D>& texture);
  void EndFrame();

private:
  struct Atlas {
    std::shared_ptr<const UIAtlas> description;
    SDL_Texture* picture = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
  };
  struct Uploaded {
    std::weak_ptr<const Texture2D> source;
    const std::uint8_t* pixels = nullptr;
    std::size_t bytes = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };

  Atlas& AtlasOf(const std::string& path);
  void LoadPicture(Atlas& atlas, const std::string& path);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Atlas> atlases_;
  std::unordered_map<const Texture2D*, Uploaded> textures_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
