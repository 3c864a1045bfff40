#pragma once
// One cell of a shop page: the item's background picture ("Sprite/" + its shopBg; none for an
// item without one), icon, name and price. A tap hands the item to the shop (first tap
// selects, second buys).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/model/ItemData.h"

class ShopItemCell : public engine::Component {
public:
  // The folder of the client's resources that holds the shop backgrounds.
  static constexpr const char* kBackgroundFolder = "Sprite/";

  engine::Ref<engine::UISprite> iconSprite;
  engine::Ref<engine::UILabel> nameLabel;
  engine::Ref<engine::UILabel> priceLabel;
  ItemData itemData;
  engine::Ref<engine::UITexture> bg;

  void Bind(engine::Binder& binder) override;
  void Init(const ItemData& d);
  void ClickItem();

  const engine::MethodTable& Methods() const override;
};
