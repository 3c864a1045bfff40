/*
 * Copies an item into the tile and writes its fields to those widgets the layout has bound.
 */
#include "game/city/ItemCell.h"

#include <string>

#include "engine/core/Binder.h"

void ItemCell::Bind(engine::Binder& binder)
{
  binder.Reference("bgSprite", bgSprite);
  binder.Reference("iconSprite", iconSprite);
  binder.Reference("priceLabel", priceLabel);
  binder.Reference("nameLabel", nameLabel);
  binder.Reference("countLabel", countLabel);
}

void ItemCell::Init(const ItemData& d)
{
  itemData = d;
  if (engine::UISprite* icon = iconSprite.Get()) {
    icon->spriteName = d.icon;
  }
  if (engine::UILabel* label = nameLabel.Get()) {
    label->text = d.name;
  }
  if (engine::UILabel* label = countLabel.Get()) {
    // The text is written for small counts too, so a reused tile loses its old number: 3 gives
    // "3", 1 gives an empty text.
    label->text = d.count > 1 ? std::to_string(d.count) : std::string();
  }
  if (engine::UILabel* label = priceLabel.Get()) {
    label->text = std::to_string(d.price);
  }
}
