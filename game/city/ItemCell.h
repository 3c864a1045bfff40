#pragma once
// A plain item tile (the attachments of a mail row): picture, and where the layout has
// them, name, price and a count shown only above one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/model/ItemData.h"

class ItemCell : public engine::Component {
public:
  engine::Ref<engine::UISprite> bgSprite;
  engine::Ref<engine::UISprite> iconSprite;
  engine::Ref<engine::UILabel> priceLabel;
  engine::Ref<engine::UILabel> nameLabel;
  engine::Ref<engine::UILabel> countLabel;
  ItemData itemData;

  void Bind(engine::Binder& binder) override;
  void Init(const ItemData& d);
};
