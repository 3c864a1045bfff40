#pragma once
// The Facebook share panel: the rewards for sharing the game (row 10 of the constant table,
// "id,count|id,count"), one cell per reward made from `one` each time the panel opens and
// destroyed when it closes, and the share button, which shares the game's link (the SDK's
// share address with the SDK's language number) through the SDK's Facebook bridge. A
// reward that does not read, or names an item the item table lacks, is logged and left out;
// without a share address nothing is shared (logged). Hidden from its creation on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "game/model/ItemData.h"
#include "game/ui/framework/UIBase.h"

class FBPanel : public UIBase<FBPanel> {
public:
  static constexpr int kShareRewardRow = 10;

  std::vector<ItemData> fbList;
  std::shared_ptr<const engine::Template> one;
  engine::Ref<engine::UIGrid> grid;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override;
  void ClearData() override {}
  void ButtonEnjoy();

  // The share rewards of a constant table value, in order; parts that do not read, or name
  // items the item table lacks, are logged and left out.
  static std::vector<ItemData> ReadRewards(std::string_view value);
  // The link shared: `shareUrl` with the language as its "lang" query; none without an address.
  static std::optional<std::string> ShareLink(const std::string& shareUrl, int language);

  const engine::MethodTable& Methods() const override;

private:
  void DestroyCells();

  std::vector<engine::Ref<engine::GameObject>> cells_;
};
