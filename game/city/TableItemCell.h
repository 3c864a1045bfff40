#pragma once
// One slot of the bag's out view: the picture of the item it holds, or "icon_jiahao" when
// it is empty. Its kind is set in the layout (`itemType`, the kind's number); a tap asks
// the bag to take the unit out, or to open the inventory of that kind for an empty slot.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISprite.h"
#include "game/model/ItemBigTypeEnum.h"
#include "game/model/ItemData.h"

class TableItemCell : public engine::Component {
public:
  static constexpr const char* kEmptySprite = "icon_jiahao";

  ItemBigTypeEnum itemType = ItemBigTypeEnum::none;
  engine::Ref<engine::UISprite> iconSprite;
  std::optional<ItemData> itemData;

  void Bind(engine::Binder& binder) override;
  // none: an empty slot.
  void Init(std::optional<ItemData> data);
  void ClickItem();

  const engine::MethodTable& Methods() const override;
};
