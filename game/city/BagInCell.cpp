/*
 * Fills one inventory row from a BagInData and keeps a copy of it, so that a later tap can pass
 * the same item on to the bag panel. Init has to run before Click can do this; until then the
 * optional is empty and a tap is only logged.
 */
#include "game/city/BagInCell.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/city/GameUIBag.h"

void BagInCell::Bind(engine::Binder& binder)
{
  binder.Reference("iconSprite", iconSprite);
  binder.Reference("nameLabel", nameLabel);
  binder.Reference("descLabel", descLabel);
  binder.Reference("countLabel", countLabel);
}

void BagInCell::Init(const BagInData& d)
{
  bagInData = d;
  // Each widget is optional: one that is unset or gone skips its own part of the row and no more.
  if (engine::UISprite* icon = iconSprite.Get()) {
    icon->spriteName = d.itemData.icon;
    icon->MakePixelPerfect();
  }
  if (engine::UILabel* label = nameLabel.Get()) {
    label->text = d.itemData.name;
  }
  if (engine::UILabel* label = descLabel.Get()) {
    label->text = d.itemData.description_i18n;
  }
  if (engine::UILabel* label = countLabel.Get()) {
    label->text = std::to_string(d.count);
  }
}

void BagInCell::Click()
{
  GameUIBag* bag = GameUIBag::instance();
  if (bag == nullptr || !bagInData) {
    base::Log::Error("bag row: no bag panel or no row");
    return;
  }
  bag->ClickBagInItem(*bagInData);
}

const engine::MethodTable& BagInCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<BagInCell>({{"Click", &BagInCell::Click}});
  return table;
}
