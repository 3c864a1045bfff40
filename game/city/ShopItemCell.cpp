/*
 * Fills a shop cell from one item and passes taps on to the shop. Init keeps a copy of the item
 * and ClickItem hands over that copy, so Init must run before a tap means anything. A part that is
 * not bound is skipped while the others are still filled.
 */
#include "game/city/ShopItemCell.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/city/GameUIShop.h"

void ShopItemCell::Bind(engine::Binder& binder)
{
  binder.Reference("iconSprite", iconSprite);
  binder.Reference("nameLabel", nameLabel);
  binder.Reference("priceLabel", priceLabel);
  binder.Reference("bg", bg);
}

void ShopItemCell::Init(const ItemData& d)
{
  itemData = d;
  if (engine::UITexture* background = bg.Get()) {
    // An item without a background clears the path, so a cell filled again does not keep the last
    // item's picture.
    background->texture = d.shopBg.empty() ? std::string() : kBackgroundFolder + d.shopBg;
  }
  if (engine::UISprite* icon = iconSprite.Get()) {
    icon->spriteName = d.icon;
    icon->MakePixelPerfect();
  }
  if (engine::UILabel* label = nameLabel.Get()) {
    label->text = d.name;
  }
  if (engine::UILabel* label = priceLabel.Get()) {
    label->text = std::to_string(d.price);
  }
}

void ShopItemCell::ClickItem()
{
  GameUIShop* shop = GameUIShop::instance();
  if (shop == nullptr) {
    base::Log::Error("shop cell: no shop panel");
    return;
  }
  shop->ClickItem(itemData);
}

const engine::MethodTable& ShopItemCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<ShopItemCell>({{"ClickItem", &ShopItemCell::ClickItem}});
  return table;
}
