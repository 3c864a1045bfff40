#pragma once
// One cell of the collection book: the item's picture once it is collected, the question
// mark before. A tap opens the item's information while the player owns one, whether
// collected or not.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISprite.h"
#include "game/model/ItemData.h"

class TujianCell : public engine::Component {
public:
  static constexpr const char* kUnknownSprite = "question";

  engine::Ref<engine::UISprite> icon;
  ItemData itemData;

  void Bind(engine::Binder& binder) override;
  void Init(const ItemData& d);
  void Click();

  const engine::MethodTable& Methods() const override;
};
