/*
 * Turns the sprite's pixel rectangle into fractions of the atlas image once, in Awake, and sends
 * them to the shared material on each Update. The placed_ flag links the two: it is set only after
 * all four values are known, so Update sends nothing for a sprite that could not be placed.
 */
#include "game/city/UImaskNib.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIMaterial.h"
#include "game/core/Debuger.h"

void UImaskNib::Awake()
{
  s = gameObject().GetComponent<engine::UISprite>();
  const engine::UISprite* sprite = s.Get();
  if (sprite == nullptr) {
    Debuger::LogError("UImaskNib on " + gameObject().Name() + ": no sprite");
    return;
  }
  const auto atlas = engine::UIAtlas::Load(sprite->atlas);
  const engine::UIAtlas::Sprite* picture = atlas ? atlas->Find(sprite->spriteName) : nullptr;
  const float imageWidth = atlas ? static_cast<float>(atlas->ImageWidth()) : 0.0f;
  const float imageHeight = atlas ? static_cast<float>(atlas->ImageHeight()) : 0.0f;
  if (picture == nullptr || !picture->placed || imageWidth <= 0 || imageHeight <= 0) {
    Debuger::LogError("UImaskNib on " + gameObject().Name() + ": sprite " + sprite->spriteName +
                      " has no place on an image of " + sprite->atlas);
    return;
  }
  // For a 1024 by 512 image and a picture at x 256, y 128, size 128 by 64: wr is 0.125, offX 0.25,
  // hr 0.125 and offY (128 + 64) / 512 = 0.375.
  wr = static_cast<float>(picture->width) / imageWidth;
  offX = static_cast<float>(picture->x) / imageWidth;
  hr = static_cast<float>(picture->height) / imageHeight;
  offY = static_cast<float>(picture->y + picture->height) / imageHeight;
  placed_ = true;
}

void UImaskNib::Update()
{
  const engine::UISprite* sprite = s.Get();
  if (!placed_ || sprite == nullptr) {
    return;
  }
  engine::UIMaterial& material = engine::UIMaterial::ForAtlas(sprite->atlas);
  material.SetFloat(kWidthRate, wr);
  material.SetFloat(kHeightRate, hr);
  material.SetFloat(kXOffset, offX);
  material.SetFloat(kYOffset, offY);
}
