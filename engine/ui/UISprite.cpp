/*
 * Supplies a widget with the size of its image in an atlas. ContentSize and MakePixelPerfect both
 * ask ImageSize, which caches the atlas and the lookup until a name changes or UpdateAnchors
 * empties the cache.
 */
#include "engine/ui/UISprite.h"

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

void UISprite::Bind(Binder& binder)
{
  UIWidget::Bind(binder);
  binder.Value("atlas", atlas);
  binder.Value("spriteName", spriteName);
}

bool UISprite::MakePixelPerfect()
{
  const Vector2* size = ImageSize();
  if (size == nullptr) {
    base::Log::Warning("sprite " + spriteName + " not in atlas " + atlas + ": size kept");
    return false;
  }
  // Writes the set size, so a later change of sprite does not alter it by itself.
  width = static_cast<int>(size->x);
  height = static_cast<int>(size->y);
  return true;
}

void UISprite::UpdateAnchors()
{
  loaded_.reset();
  loadedAtlas_.clear();
  sizedSprite_.clear();
  hasImageSize_ = false;
  looked_ = false;
}

Vector2 UISprite::ContentSize() const
{
  const Vector2* size = ImageSize();
  return size == nullptr ? Vector2{} : *size;
}

const Vector2* UISprite::ImageSize() const
{
  if (!looked_ || loadedAtlas_ != atlas) {
    loaded_ = atlas.empty() ? nullptr : UIAtlas::Load(atlas);
    loadedAtlas_ = atlas;
    // A new atlas forces a new lookup even when the sprite name is the same.
    looked_ = false;
  }
  if (!looked_ || sizedSprite_ != spriteName) {
    // Marked as looked up before the result is known, so a miss is remembered and not logged
    // again.
    looked_ = true;
    sizedSprite_ = spriteName;
    const UIAtlas::Sprite* sprite = loaded_ != nullptr ? loaded_->Find(spriteName) : nullptr;
    hasImageSize_ = sprite != nullptr;
    if (sprite != nullptr) {
      imageSize_ = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    } else if (loaded_ != nullptr && !spriteName.empty()) {
      base::Log::Warning("sprite " + spriteName + " not in atlas " + atlas);
    }
  }
  return hasImageSize_ ? &imageSize_ : nullptr;
}

}  // namespace engine
