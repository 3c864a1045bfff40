/*
 * Gives a widget its texture, loaded by name or handed over in code, and takes the size from it.
 * MainTexture does the loading and caching that the size methods rely on.
 */
#include "engine/ui/UITexture.h"

#include "engine/canvas/Texture2D.h"
#include "engine/core/Binder.h"
#include "engine/io/Resources.h"

namespace engine {

void UITexture::Bind(Binder& binder)
{
  UIWidget::Bind(binder);
  binder.Value("texture", texture);
}

std::shared_ptr<const Texture2D> UITexture::MainTexture() const
{
  // A failed name is remembered too, so a missing file is not looked for (and logged) every
  // frame.
  if (!looked_ || loadedName_ != texture) {
    looked_ = true;
    loadedName_ = texture;
    loaded_ = texture.empty() ? nullptr : Resources::LoadTexture(texture);
  }
  return loaded_;
}

void UITexture::SetTexture(std::shared_ptr<const Texture2D> image)
{
  // With both names empty and `looked_` set, MainTexture sees nothing to load and returns `image`;
  // a name assigned to `texture` later replaces it.
  texture.clear();
  loadedName_.clear();
  looked_ = true;
  loaded_ = std::move(image);
}

bool UITexture::MakePixelPerfect()
{
  const auto shown = MainTexture();
  if (shown == nullptr) {
    return false;
  }
  width = shown->Width();
  height = shown->Height();
  return true;
}

Vector2 UITexture::ContentSize() const
{
  const auto shown = MainTexture();
  return shown == nullptr ? Vector2{} : Vector2{static_cast<float>(shown->Width()), static_cast<float>(shown->Height())};
}

}  // namespace engine
