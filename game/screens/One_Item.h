#pragma once
// An item tile: quality frame, icon, count, fragment mark and name, for an item or a
// resource. Builds its parts when its object has no children (otherwise the template
// names them). A tap on a tile with `isShow` set, no item and a resource opens the
// resource information window (GameUIMessageBox::ShowResBox).
#include <any>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/model/GameY.h"
#include "game/model/ItemData.h"
#include "game/screens/One_Star.h"
#include "game/screens/QualityType.h"

class One_Item : public engine::Component {
public:
  engine::Ref<engine::UISprite> quality;
  engine::Ref<engine::UISprite> icon;
  engine::Ref<engine::UILabel> numLabel;
  engine::Ref<engine::UISprite> sui;
  engine::Ref<engine::UILabel> nameLabel;
  engine::Ref<engine::GameObject> effect;
  bool isShow = false;
  GameY::ResType resType = GameY::ResType::None;
  engine::Ref<One_Star> star;
  int heroRid = 0;
  std::optional<ItemData> item;
  std::any a;
  std::any b;
  std::any c;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void Clear();
  void InitFromItemData(const ItemData& d);
  void InitFromRes(GameY::ResType type, int value);
  // The tile's tap (bound to its button).
  void OnClick();

  const engine::MethodTable& Methods() const override;

private:
  void Build();
  void SetQuality(QualityType grade);
  void SetNum(const std::string& text);
};
