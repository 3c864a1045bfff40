/*
 * Loads atlas pictures and uploads canvas textures for one renderer, keeping both in maps it owns.
 * Sprite reaches an atlas through AtlasOf, which reads description and picture on first use and
 * holds them until the cache is destroyed. Texture finds an upload by the address of its source
 * and makes a new one when the source no longer matches. Texture also stamps the upload with the
 * frame count; EndFrame moves that count on and drops the stale uploads, so it belongs once after
 * each drawn frame.
 */
#include "engine/render/sdl/SdlImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "engine/canvas/Texture2D.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

namespace {

// Canvas textures not drawn for this many frames are let go.
constexpr std::uint64_t kKeptFrames = 300;

}  // namespace

SdlImageCache::SdlImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here: SDL frees a renderer's textures along with it, and these
// pointers would then dangle.
SdlImageCache::~SdlImageCache()
{
  for (auto& [path, atlas] : atlases_) {
    if (atlas.picture != nullptr) {
      SDL_DestroyTexture(atlas.picture);
    }
  }
  for (auto& [key, uploaded] : textures_) {
    SDL_DestroyTexture(uploaded.texture);
  }
}

SdlImageCache::Atlas& SdlImageCache::AtlasOf(const std::string& path)
{
  if (auto found = atlases_.find(path); found != atlases_.end()) {
    return found->second;
  }
  // The entry goes in before the load, so a failed atlas stays with a null description and is not
  // read again. References into an unordered_map survive later insertions, so the one returned
  // stays good.
  Atlas& atlas = atlases_[path];
  atlas.description = UIAtlas::Load(path);
  if (atlas.description != nullptr) {
    LoadPicture(atlas, path);
  }
  return atlas;
}

void SdlImageCache::LoadPicture(Atlas& atlas, const std::string& path)
{
  const std::filesystem::path& file = atlas.description->ImageFile();
  if (file.empty()) {
    return;
  }
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (surface == nullptr) {
    base::Log::Error("atlas " + path + ": its image " + file.string() + " cannot be read: " + IMG_GetError());
    return;
  }
  atlas.picture = SDL_CreateTextureFromSurface(renderer_, surface);
  atlas.pictureWidth = surface->w;
  atlas.pictureHeight = surface->h;
  SDL_FreeSurface(surface);
  if (atlas.picture == nullptr) {
    base::Log::Error("atlas " + path + ": its image makes no texture: " + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(atlas.picture, SDL_BLENDMODE_BLEND);
  // Sprites are drawn at every scale the screen asks for: smoothed, not blocky.
  SDL_SetTextureScaleMode(atlas.picture, SDL_ScaleModeLinear);
}

std::optional<SdlImageCache::AtlasSprite> SdlImageCache::Sprite(const std::string& atlas, const std::string& name)
{
  if (atlas.empty() || name.empty()) {
    return std::nullopt;
  }
  const Atlas& loaded = AtlasOf(atlas);
  if (loaded.description == nullptr) {
    return std::nullopt;
  }
  const UIAtlas::Sprite* sprite = loaded.description->Find(name);
  if (sprite == nullptr) {
    return std::nullopt;
  }
  AtlasSprite found;
  found.size = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
  // A sprite placed outside the image that was read (an image replaced by a smaller one)
  // would sample nothing: it is drawn as a placeholder instead.
  const bool inside = sprite->x + sprite->width <= loaded.pictureWidth && sprite->y + sprite->height <= loaded.pictureHeight;
  // Without a region the sprite's size is still answered. A sprite 40 wide at x 100 needs a
  // picture at least 140 wide; in one of 128 it gets no region.
  if (loaded.picture != nullptr && sprite->placed && inside) {
    found.region = TextureRegion{loaded.picture, static_cast<float>(sprite->x), static_cast<float>(sprite->y),
                                 static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    found.border = {static_cast<float>(sprite->border.left), static_cast<float>(sprite->border.top),
                    static_cast<float>(sprite->border.right), static_cast<float>(sprite->border.bottom)};
  }
  return found;
}

SDL_Texture* SdlImageCache::Texture(const std::shared_ptr<const Texture2D>& texture)
{
  if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
    return nullptr;
  }
  Uploaded& uploaded = textures_[texture.get()];
  uploaded.lastUsed = frame_;
  const auto& pixels = texture->Pixels();
  // A new texture can take the address of a dead one, and the weak pointer tells them apart. Then
  // the buffer's address and byte count are compared. After a failed upload the texture is null,
  // so the next call tries again.
  const bool same = uploaded.texture != nullptr && !uploaded.source.expired() &&
                    uploaded.source.lock() == texture && uploaded.pixels == pixels.data() &&
                    uploaded.bytes == pixels.size();
  if (same) {
    return uploaded.texture;
  }
  if (uploaded.texture != nullptr) {
    SDL_DestroyTexture(uploaded.texture);
  }
  uploaded.source = texture;
  uploaded.pixels = pixels.data();
  uploaded.bytes = pixels.size();
  uploaded.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->Width(),
                                       texture->Height());
  if (uploaded.texture != nullptr) {
    SDL_UpdateTexture(uploaded.texture, nullptr, pixels.data(), texture->Width() * 4);
    SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
  }
  return uploaded.texture;
}

void SdlImageCache::EndFrame()
{
  // Counted up first, so a texture used in this frame is one frame old here. One last used in
  // frame 10 goes when the count reaches 311.
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired() || frame_ - it->second.lastUsed > kKeptFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
