#pragma once
// One row of the bag's inventory list: the item's picture, name, description and the count
// it had when the list was made. A tap hands the row to the bag.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/model/BagInData.h"

class BagInCell : public engine::Component {
public:
  engine::Ref<engine::UISprite> iconSprite;
  engine::Ref<engine::UILabel> nameLabel;
  engine::Ref<engine::UILabel> descLabel;
  engine::Ref<engine::UILabel> countLabel;
  std::optional<BagInData> bagInData;

  void Bind(engine::Binder& binder) override;
  void Init(const BagInData& d);
  void Click();

  const engine::MethodTable& Methods() const override;
};
