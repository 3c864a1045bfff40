/*
 * Keeps a copy of the item and goes by two separate facts: iCollection picks the picture, count
 * decides whether a tap opens anything. An item collected but no longer owned shows its picture
 * and ignores taps.
 */
#include "game/city/TujianCell.h"

#include "engine/core/Binder.h"
#include "game/screens/ShowItemInfo.h"

void TujianCell::Bind(engine::Binder& binder)
{
  binder.Reference("icon", icon);
}

void TujianCell::Init(const ItemData& d)
{
  itemData = d;
  engine::UISprite* picture = icon.Get();
  if (picture == nullptr) {
    return;
  }
  picture->spriteName = d.iCollection ? d.icon : kUnknownSprite;
  picture->MakePixelPerfect();
}

void TujianCell::Click()
{
  if (itemData.count <= 0) {
    return;
  }
  if (ShowItemInfo* info = ShowItemInfo::instance()) {
    info->ShowInfo(itemData);
  }
}

const engine::MethodTable& TujianCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<TujianCell>({{"Click", &TujianCell::Click}});
  return table;
}
