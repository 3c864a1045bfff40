/*
 * Shows the goods in pages of cells and handles a purchase. Refresh builds the pages and names
 * each one by its index; the centring component reports the page in view, and that name is read
 * back to set the arrows and to page left or right. A first tap on an item selects it, and a
 * second asks for confirmation before SendBuyItem sends the request. ReseveBuyItem then writes the
 * server's counts into the player's data. Pages exist from opening to closing, while selectItem
 * carries the choice between these steps.
 */
#include "game/city/Shown.h"
#include "game/city/GameUIShop.h"

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/ui/UICenterOnChild.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/city/ShopItemCell.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/screens/GameYTools.h"
#include "game/ui/dialogs/ShowMessage.h"

void GameUIShop::Bind(engine::Binder& binder)
{
  binder.Reference("rewardObj", rewardObj);
  binder.Reference("zuanshiLabel", zuanshiLabel);
  binder.Reference("grid", grid);
  binder.FirstTemplate("pageCell", pageCell);
  binder.Reference("buttonLeft", buttonLeft);
  binder.Reference("buttonRight", buttonRight);
  binder.Reference("selectItemDesLabel", selectItemDesLabel);
}

void GameUIShop::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void GameUIShop::ButtonOpen()
{
  RootShow(true);
  Shown::Set(rewardObj, false);
  if (engine::UICenterOnChild* centring = Centring()) {
    // Installed before Refresh, which recentres the grid, because the arrows are set from this
    // callback. It holds a reference that is tested on use, so a callback after the shop is gone
    // does nothing.
    centring->onCenter = [self = engine::Ref<GameUIShop>(this)](engine::GameObject& page) {
      if (GameUIShop* shop = self.Get()) {
        shop->RefreshLeftRight(page);
      }
    };
  }
  Refresh();
  RefreshDiamonds();
}

// The pages are destroyed and not just hidden, so the next opening builds them from the goods of
// that moment.
void GameUIShop::ButtonClose()
{
  RootShow(false);
  DestroyPages();
}

void GameUIShop::DestroyPages() { CellList::DestroyAll(pages_); }

// Looks the component up on each call and logs when it or the grid is missing; callers must still
// handle the null result.
engine::UICenterOnChild* GameUIShop::Centring() const
{
  const engine::UIGrid* layout = grid.Get();
  engine::UICenterOnChild* centring =
      layout != nullptr ? layout->gameObject().GetComponent<engine::UICenterOnChild>() : nullptr;
  if (centring == nullptr) {
    base::Log::Error("shop: the page grid does not centre its pages");
  }
  return centring;
}

void GameUIShop::Refresh()
{
  // A second opening without a close in between builds the pages again, not twice.
  DestroyPages();
  const PlayerData* player = NetData::playerData.get();
  engine::UIGrid* layout = grid.Get();
  if (player == nullptr || layout == nullptr || pageCell == nullptr) {
    base::Log::Error("shop: no player, page grid or page template");
    return;
  }
  const std::vector<ItemData*>& goods = player->mShopItemList;
  const std::size_t count = goods.size();
  // Rounds up: with four cells to a page, nine goods give (9 + 3) / 4 = 3 pages, eight give 2 and
  // none gives 0.
  const std::size_t pages = (count + kCellsPerPage - 1) / kCellsPerPage;
  if (pages == 0) {
    // Nothing to page through, and no page will be centred to say so.
    Shown::Set(buttonLeft, false);
    Shown::Set(buttonRight, false);
  }
  for (std::size_t p = 0; p < pages; ++p) {
    engine::GameObject* page = pageCell->Instantiate(&layout->gameObject());
    page->SetActive(true);
    page->transform().localPosition = {};
    page->transform().localScale = {1, 1, 1};
    // The name is data: RefreshLeftRight and CenteredPage parse it to learn which page is centred.
    // It equals the page's index in pages_, so the two must stay in step.
    page->SetName(std::to_string(p));
    pages_.emplace_back(page);
    for (std::size_t c = 0; c < kCellsPerPage; ++c) {
      engine::GameObject* child = page->Child(static_cast<int>(c));
      if (child == nullptr) {
        base::Log::Error("shop: the page template has fewer than four cells");
        break;
      }
      // With four cells to a page, cell 0 of page 2 is item 8. If there are nine goods, cells 1 to
      // 3 of that page are past the end and get hidden.
      const std::size_t index = c + kCellsPerPage * p;
      ShopItemCell* cell = child->GetComponent<ShopItemCell>();
      // A null entry in the goods hides its cell but keeps its place, so the items after it do not
      // move up.
      if (index < count && cell != nullptr && goods[index] != nullptr) {
        cell->Init(*goods[index]);
        child->SetActive(true);
      } else {
        child->SetActive(false);
      }
    }
  }
  // The pages are laid out first, as centring depends on where they stand.
  layout->Reposition();
  Recenter();
}

// Of three pages, page 0 shows only the right arrow, page 1 both, and page 2 only the left one,
// since 2 + 1 equals the page count. A name that is not a number leaves the arrows as they were.
void GameUIShop::RefreshLeftRight(engine::GameObject& page)
{
  const std::optional<int> p = base::ParseDecimal<int>(page.Name());
  if (!p) {
    base::Log::Error("shop: centred object " + page.Name() + " is not a page");
    return;
  }
  Shown::Set(buttonLeft, *p != 0);
  Shown::Set(buttonRight, static_cast<int>(pages_.size()) != *p + 1);
}

// None when no page is centred or the centred object's name is not a number; both arrow handlers
// then do nothing.
std::optional<int> GameUIShop::CenteredPage() const
{
  const engine::UICenterOnChild* centring = Centring();
  const engine::GameObject* page = centring != nullptr ? centring->CenteredObject() : nullptr;
  return page != nullptr ? base::ParseDecimal<int>(page->Name()) : std::nullopt;
}

void GameUIShop::ButtonLeft()
{
  const std::optional<int> p = CenteredPage();
  if (!p) {
    return;
  }
  // On the first page this centres page 0 again instead of going below it.
  CenterOnPage(*p == 0 ? 0 : *p - 1);
}

void GameUIShop::ButtonRight()
{
  std::optional<int> p = CenteredPage();
  if (!p) {
    return;
  }
  // On the last page the index stays, so that page is centred again.
  if (*p < static_cast<int>(pages_.size()) - 1) {
    ++*p;
  }
  engine::GameObject* page = pages_[static_cast<std::size_t>(*p)].Get();
  // A page that is gone or inactive is not scrolled to.
  if (page != nullptr && page->activeSelf()) {
    CenterOnPage(*p);
  }
}

// An index outside the pages is ignored, so callers may pass a computed one.
void GameUIShop::CenterOnPage(int page)
{
  if (page < 0 || page >= static_cast<int>(pages_.size())) {
    return;
  }
  engine::GameObject* object = pages_[static_cast<std::size_t>(page)].Get();
  engine::UICenterOnChild* centring = Centring();
  if (object != nullptr && centring != nullptr) {
    centring->CenterOn(*object);
  }
}

void GameUIShop::Recenter()
{
  if (engine::UICenterOnChild* centring = Centring(); centring != nullptr && !pages_.empty()) {
    centring->Recenter();
  }
}

// Items are matched by itemTemplateId, so the second tap need not come from the same cell. Tapping
// another item moves the selection and its description there, and that item then needs its own
// second tap.
void GameUIShop::ClickItem(const ItemData& item)
{
  if (!selectItem || selectItem->itemTemplateId != item.itemTemplateId) {
    selectItem = item;
    if (engine::UILabel* label = selectItemDesLabel.Get()) {
      label->text = item.description_i18n;
    }
    return;
  }
  // Taken over again so that the price and name used from here on are those of the item just
  // tapped.
  selectItem = item;
  // Having exactly the price is enough: 10 diamonds buy an item costing 10, while 9 bring up the
  // notice and no request is sent.
  if (GameYTools::GetRes(GameY::ResType::Diamond) < item.price) {
    CityRequest::Notice("", kTooFewDiamonds);
    return;
  }
  ShowMessage* box = PanelLookup::Find<ShowMessage>("shop", "message box");
  if (box == nullptr) {
    return;
  }
  box->Show("", GameYTools::Format(kAskBuy, {item.name}), [self = engine::Ref<GameUIShop>(this)] {
    if (GameUIShop* shop = self.Get()) {
      shop->SendBuyItem();
    }
  });
}

void GameUIShop::SendBuyItem()
{
  // Needed because the method table also exposes this method by name, so it can be called without
  // a tap on an item.
  if (!selectItem) {
    base::Log::Error("shop: nothing selected to buy");
    return;
  }
  CityRequest::Send(NetPath::kItemBuy, eventHandler::Bind(this, &GameUIShop::ReseveBuyItem),
                    {{"templateId", std::to_string(selectItem->itemTemplateId)}, {"count", "1"}});
}

// The reply carries totals and not differences: a count of 5 sets the item to 5 whatever was held
// before, so handling the same reply twice would not add anything.
void GameUIShop::ReseveBuyItem(const EventArgs& objs)
{
  const std::optional<BuyItemJson> reply =
      CityRequest::Receive<BuyItemJson>(objs, eventHandler::Bind(this, &GameUIShop::ReseveBuyItem), "BuyItemJson");
  if (!reply) {
    return;
  }
  PlayerData* player = NetData::playerData.get();
  // The player may be gone by the time the reply comes; there is then no data to update.
  if (player == nullptr) {
    base::Log::Error("shop: the purchase reply came after the log-out");
    return;
  }
  const auto item = player->mItemDic.find(reply->item_change.templateId);
  if (item != player->mItemDic.end()) {
    item->second.count = reply->item_change.count;
  } else {
    // An unknown item is only logged, and the diamond balance below is still updated, so the
    // purchase's cost shows either way.
    base::Log::Error("shop: the purchase names an unknown item " + std::to_string(reply->item_change.templateId));
  }
  player->resNum[GameY::ResType::Diamond] = reply->now_diamond;
  // Called after the new balance is stored, since it reads the amount afresh for the label.
  RefreshDiamonds();
  CityRequest::Notice("", kBought);
}

void GameUIShop::RefreshDiamonds()
{
  if (engine::UILabel* label = zuanshiLabel.Get()) {
    label->text = std::to_string(GameYTools::GetRes(GameY::ResType::Diamond));
  }
}

// Only asks the main city to switch; the shop does not close itself here.
void GameUIShop::OpenHome()
{
  if (MainCity* city = PanelLookup::Find<MainCity>("shop", "main city")) {
    city->OpenHome();
  }
}

void GameUIShop::OpenPark()
{
  if (MainCity* city = PanelLookup::Find<MainCity>("shop", "main city")) {
    city->OpenPark();
  }
}

void GameUIShop::OpenReward() { Shown::Set(rewardObj, true); }
void GameUIShop::CloseReward() { Shown::Set(rewardObj, false); }

const engine::MethodTable& GameUIShop::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUIShop>({{"ButtonOpen", &GameUIShop::ButtonOpen},
                                                                 {"ButtonClose", &GameUIShop::ButtonClose},
                                                                 {"ButtonLeft", &GameUIShop::ButtonLeft},
                                                                 {"ButtonRight", &GameUIShop::ButtonRight},
                                                                 {"SendBuyItem", &GameUIShop::SendBuyItem},
                                                                 {"OpenHome", &GameUIShop::OpenHome},
                                                                 {"OpenPark", &GameUIShop::OpenPark},
                                                                 {"OpenReward", &GameUIShop::OpenReward},
                                                                 {"CloseReward", &GameUIShop::CloseReward},
                                                                 {"StartReward", &GameUIShop::StartReward},
                                                                 {"SeeReward", &GameUIShop::SeeReward}});
  return table;
}
