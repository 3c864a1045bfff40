/*
 * Holds one optional item for a bag slot. Init stores it and picks the picture; a tap sends both
 * the item and the slot's kind to the bag, which needs the kind when the slot is empty.
 */
#include "game/city/TableItemCell.h"

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/city/GameUIBag.h"

void TableItemCell::Bind(engine::Binder& binder)
{
  // The layout gives a plain number that is cast back as it is, so it must match one of the enum's
  // values.
  int kind = static_cast<int>(itemType);
  binder.Value("itemType", kind);
  itemType = static_cast<ItemBigTypeEnum>(kind);
  binder.Reference("iconSprite", iconSprite);
}

void TableItemCell::Init(std::optional<ItemData> data)
{
  itemData = std::move(data);
  engine::UISprite* icon = iconSprite.Get();
  if (icon == nullptr) {
    return;
  }
  icon->spriteName = itemData ? itemData->icon : kEmptySprite;
  icon->MakePixelPerfect();
}

void TableItemCell::ClickItem()
{
  GameUIBag* bag = GameUIBag::instance();
  if (bag == nullptr) {
    base::Log::Error("bag slot: no bag panel");
    return;
  }
  bag->ClickOutItem(itemData, itemType);
}

const engine::MethodTable& TableItemCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<TableItemCell>({{"ClickItem", &TableItemCell::ClickItem}});
  return table;
}
