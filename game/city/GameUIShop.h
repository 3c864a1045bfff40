#pragma once
// The shop: the goods of the player model, four to a page on pages that scroll sideways and
// snap to one page (the grid's centring), with paging buttons shown only where there is a
// page to go to. The first tap on an item shows its description, the second asks to buy
// one unit; the diamonds are checked locally first, then the server decides and its reply
// gives the new count and balance. Pages exist only while the shop is open; the page grid
// carries a UICenterOnChild, whose centred page the paging buttons follow. selectItem survives
// closing the shop. Hides when its object is created.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "game/city/BuyItemJson.h"
#include "game/core/eventHandler.h"
#include "game/model/ItemData.h"
#include "game/ui/framework/UIBase.h"

namespace engine {
class UICenterOnChild;
}

class GameUIShop : public UIBase<GameUIShop> {
public:
  using BuyItemJson = ::BuyItemJson;
  using Item_change = ::BuyItemJson::Item_change;

  static constexpr int kCellsPerPage = 4;
  static constexpr const char* kTooFewDiamonds = "钻石不足无法购买.";
  static constexpr const char* kAskBuy = "确定购买({0})吗？";
  static constexpr const char* kBought = "购买成功,已将物品放入您的背包！";

  engine::Ref<engine::GameObject> rewardObj;
  engine::Ref<engine::UILabel> zuanshiLabel;
  engine::Ref<engine::UIGrid> grid;
  std::shared_ptr<const engine::Template> pageCell;
  engine::Ref<engine::GameObject> buttonLeft;
  engine::Ref<engine::GameObject> buttonRight;
  // A copy of the item tapped last: the model's items are rebuilt by a new login.
  std::optional<ItemData> selectItem;
  engine::Ref<engine::UILabel> selectItemDesLabel;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override;
  void ClearData() override {}
  void Refresh();
  void RefreshLeftRight(engine::GameObject& page);
  void ButtonLeft();
  void ButtonRight();
  void ClickItem(const ItemData& item);
  void SendBuyItem();
  void ReseveBuyItem(const EventArgs& objs);
  void OpenHome();
  void OpenPark();
  void OpenReward();
  void CloseReward();
  void StartReward() {}
  void SeeReward() {}

  // The pages built for this opening, in order.
  std::size_t PageCount() const { return pages_.size(); }

  const engine::MethodTable& Methods() const override;

private:
  void RefreshDiamonds();
  void DestroyPages();
  // The number of the centred page; none when no page is centred.
  std::optional<int> CenteredPage() const;
  void CenterOnPage(int page);
  void Recenter();
  // The centring of the page grid; none (logged) when the layout gives it none.
  engine::UICenterOnChild* Centring() const;

  std::vector<engine::Ref<engine::GameObject>> pages_;
};
