/*
 * Fills one shared panel with an item's data and shows it; Awake registers the instance and hides
 * the object, so ShowInfo is what brings the panel up with new content.
 */
#include "game/screens/ShowItemInfo.h"

#include "engine/core/Binder.h"

void ShowItemInfo::Bind(engine::Binder& binder)
{
  binder.Reference("icon", icon);
  binder.Reference("tittle", tittle);
  binder.Reference("desc", desc);
}

void ShowItemInfo::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void ShowItemInfo::ShowInfo(const ItemData& data)
{
  if (engine::UISprite* picture = icon.Get()) {
    picture->spriteName = data.icon;
    // Has to follow the sprite name, because the size is taken from the image that name selects.
    picture->MakePixelPerfect();
  }
  if (engine::UILabel* title = tittle.Get()) {
    title->text = data.name;
  }
  if (engine::UILabel* text = desc.Get()) {
    text->text = data.description_i18n;
  }
  RootShow(true);
}

const engine::MethodTable& ShowItemInfo::Methods() const
{
  static const auto table = engine::MethodTable::Of<ShowItemInfo>(
      {{"ButtonOpen", &ShowItemInfo::ButtonOpen}, {"ButtonClose", &ShowItemInfo::ButtonClose}});
  return table;
}
