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
  const auto data = UIAtlas::Load(atlas);
  const UIAtlas::Sprite* sprite = data != nullptr ? data->Find(spriteName) : nullptr;
  if (sprite == nullptr) {
    base::Log::Warning("sprite " + spriteName + " not in atlas " + atlas + ": size kept");
    return false;
  }
  width = sprite->width;
  height = sprite->height;
  return true;
}

}  // namespace engine
