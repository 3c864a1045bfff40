#pragma once
// The item information panel: an item's icon (sized to its image), name and text.
// Hides when its object is created.
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/model/ItemData.h"
#include "game/ui/framework/UIBase.h"

class ShowItemInfo : public UIBase<ShowItemInfo> {
public:
  engine::Ref<engine::UISprite> icon;
  engine::Ref<engine::UILabel> tittle;
  engine::Ref<engine::UILabel> desc;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  void ShowInfo(const ItemData& data);

  const engine::MethodTable& Methods() const override;
};
