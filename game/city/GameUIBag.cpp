/*
 * Runs two views over the player's data: the slots of the travel bag or the desk, and the list of
 * inventory rows. nowType chooses the container, bagInType the kind listed, and iUp tells whether
 * the list was opened to fill a slot. Tapping a slot or row sets selectId, which the put and take
 * requests send. Counts change only once the server accepts: the reply handler moves one unit and
 * redraws. Awake must gather the slots and toggles before either view is opened.
 */
#include "game/city/Shown.h"
#include "game/city/GameUIBag.h"

#include <algorithm>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/GameUIHome.h"
#include "game/city/PanelLookup.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"

namespace {

// A toggle's object name read as the number it stands for; none (logged) for another name.
std::optional<int> ToggleNumber(const engine::UIToggle& toggle)
{
  const std::string& name = toggle.gameObject().Name();
  const std::optional<int> number = base::ParseDecimal<int>(name);
  if (!number) {
    base::Log::Error("bag: toggle " + name + " is not named with a number");
  }
  return number;
}

void SetToggle(const engine::Ref<engine::UIToggle>& toggle, bool value)
{
  if (engine::UIToggle* target = toggle.Get()) {
    target->Set(value);
  }
}

void SetTouchArea(const engine::Ref<engine::UIToggle>& toggle, bool enabled)
{
  if (engine::UIToggle* target = toggle.Get()) {
    target->SetTouchEnabled(enabled);
  }
}

}  // namespace

void GameUIBag::Bind(engine::Binder& binder)
{
  binder.Reference("bagOutObj", bagOutObj);
  binder.Reference("bagInObj", bagInObj);
  binder.Reference("bagTogo", bagTogo);
  binder.Reference("tableTogo", tableTogo);
  binder.Reference("scroll", scroll);
  binder.Reference("grid", grid);
  binder.FirstTemplate("bagInCell", bagInCell);
  binder.Value("toggleInList", toggleInPaths_);
}

void GameUIBag::Awake()
{
  SetInstance(this);
  if (engine::GameObject* out = bagOutObj.Get()) {
    CollectSlots(*out);
  }
  toggleInList.clear();
  for (const std::string& path : toggleInPaths_) {
    engine::GameObject* object = gameObject().FindChild(path);
    engine::UIToggle* toggle = object != nullptr ? object->GetComponent<engine::UIToggle>() : nullptr;
    // A toggle that is not found is still added, as an empty reference. Dropping it would shift
    // the later ones, and OpenBagInSingle takes a toggle's kind from its index.
    if (toggle == nullptr) {
      base::Log::Error("bag: no kind toggle " + path);
    }
    toggleInList.emplace_back(toggle);
  }
  // Must come after toggleInList is filled, since only the toggles already in it get a listener.
  ListenToToggles();
  gameObject().SetActive(false);
}

// Walks the tree depth first, so each list holds its slots in hierarchy order, which is also the
// order FillSlots fills them in. The lists are added to and not cleared here, so a second walk
// would enter every slot twice.
void GameUIBag::CollectSlots(engine::GameObject& object)
{
  if (TableItemCell* slot = object.GetComponent<TableItemCell>()) {
    switch (slot->itemType) {
      case ItemBigTypeEnum::eat: eatList.emplace_back(slot); break;
      case ItemBigTypeEnum::use: useList.emplace_back(slot); break;
      case ItemBigTypeEnum::func: funcList.emplace_back(slot); break;
      default: base::Log::Error("bag: slot " + object.Path() + " of a kind the out view does not show"); break;
    }
  }
  for (const auto& child : object.Children()) {
    CollectSlots(*child);
  }
}

void GameUIBag::ListenToToggles()
{
  // The listeners capture a reference instead of a bare this, so a toggle that changes after the
  // bag is gone finds nothing and does nothing.
  const engine::Ref<GameUIBag> self(this);
  for (const auto* toggle : {&bagTogo, &tableTogo}) {
    if (engine::UIToggle* container = toggle->Get()) {
      container->AddListener([self](bool value, engine::UIToggle& changed) {
        if (GameUIBag* bag = self.Get()) {
          bag->ToggleOutChange(value, changed);
        }
      });
    }
  }
  for (const auto& toggle : toggleInList) {
    if (engine::UIToggle* kind = toggle.Get()) {
      kind->AddListener([self](bool value, engine::UIToggle& changed) {
        if (GameUIBag* bag = self.Get()) {
          bag->ToggleInChange(value, changed);
        }
      });
    }
  }
}

// Null without a player. Every nowType other than kTravelBag means the desk. The result points
// into the player's own data, so callers fetch it for each use and do not keep it.
std::map<int, int>* GameUIBag::Container() const
{
  PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    return nullptr;
  }
  return nowType == kTravelBag ? &player->mBagOutDic : &player->mTableDic;
}

void GameUIBag::OpenOutBag()
{
  Shown::Set(bagInObj, false);
  Shown::Set(bagOutObj, true);
  RootShow(true);
  const PlayerData* player = NetData::playerData.get();
  if (player != nullptr && player->lumoState != LumoState::none) {
    Shown::Set(bagTogo, true);
    SetToggle(bagTogo, nowType == kTravelBag);
    SetToggle(tableTogo, nowType != kTravelBag);
  } else {
    // While the pet is away only the desk can be changed.
    SetToggle(bagTogo, false);
    Shown::Set(bagTogo, false);
    SetToggle(tableTogo, true);
    // Set directly, so that the refresh below shows the desk whether or not the toggles reported a
    // change.
    nowType = kDesk;
  }
  RefreshOut();
}

// Rebuilds the three entry lists from the current container, then fills every slot from them. With
// no player the lists stay empty and all slots are cleared.
void GameUIBag::RefreshOut()
{
  eatDataList.clear();
  funcDataList.clear();
  useDataList.clear();
  const PlayerData* player = NetData::playerData.get();
  const std::map<int, int>* container = Container();
  if (player != nullptr && container != nullptr) {
    for (const auto& [templateId, count] : *container) {
      // MoveUnit leaves an item in mItemDic at count 0, so an item whose last unit was placed is
      // still found here.
      const auto item = player->mItemDic.find(templateId);
      if (item == player->mItemDic.end()) {
        base::Log::Error("bag: no item " + std::to_string(templateId) + " for the container");
        continue;
      }
      std::vector<ItemData>* entries = nullptr;
      std::size_t slots = 0;
      switch (item->second.itemBigType) {
        case ItemBigTypeEnum::func: entries = &funcDataList; slots = funcList.size(); break;
        case ItemBigTypeEnum::use: entries = &useDataList; slots = useList.size(); break;
        case ItemBigTypeEnum::eat: entries = &eatDataList; slots = eatList.size(); break;
        // Goes on with the next item of the container, because a kind without slots has no list to
        // join.
        default: continue;
      }
      // One entry per unit; units beyond the slots stay counted but are not shown.
      for (int unit = 0; unit < count && entries->size() < slots; ++unit) {
        entries->push_back(item->second);
      }
    }
  }
  FillSlots(eatList, eatDataList);
  FillSlots(useList, useDataList);
  FillSlots(funcList, funcDataList);
}

void GameUIBag::FillSlots(const std::vector<engine::Ref<TableItemCell>>& slots, const std::vector<ItemData>& entries)
{
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (TableItemCell* slot = slots[i].Get()) {
      // Slots past the last entry are given an empty item, which clears what they showed before.
      slot->Init(i < entries.size() ? std::optional<ItemData>(entries[i]) : std::nullopt);
    }
  }
}

void GameUIBag::ToggleOutChange(bool value, engine::UIToggle& toggle)
{
  // Only a toggle being turned on chooses the container; one being turned off leaves nowType alone
  // and just redraws.
  if (value) {
    if (const std::optional<int> type = ToggleNumber(toggle)) {
      nowType = *type;
    }
  }
  RefreshOut();
}

void GameUIBag::ToggleInChange(bool value, engine::UIToggle& toggle)
{
  if (!value) {
    return;
  }
  if (const std::optional<int> kind = ToggleNumber(toggle)) {
    // The number is not checked against the known kinds; one that matches no item gives an empty
    // list.
    bagInType = static_cast<ItemBigTypeEnum>(*kind);
    RefreshBagIn();
  }
}

// An empty slot opens the list to put something in, and a filled one asks the server to take one
// unit out.
void GameUIBag::ClickOutItem(const std::optional<ItemData>& item, ItemBigTypeEnum type)
{
  if (!item) {
    OpenBagInSingle(type);
    return;
  }
  // Must be set before sending: Send posts selectId, and MoveUnit reads it again when the reply
  // comes.
  selectId = item->itemTemplateId;
  if (nowType != kTravelBag) {
    SendItemAtTable();
  } else {
    SendItemAtBabybag();
  }
}

void GameUIBag::OpenBagInSingle(ItemBigTypeEnum kind)
{
  // Marks the list as opened for a slot: ClickBagInItem then sends the tapped row, and CloseBagIn
  // returns to the slots instead of closing the panel.
  iUp = true;
  // Gathered before the toggles are set, because ToggleInChange draws rows from mItemList.
  GetBagInList();
  // The kind of the slot is fixed: the other kinds cannot be chosen while putting one in.
  for (std::size_t i = 0; i < toggleInList.size(); ++i) {
    engine::UIToggle* toggle = toggleInList[i].Get();
    if (toggle == nullptr) {
      continue;
    }
    // Kinds count from 1 and toggles from 0, so the kind with value 2 belongs to the toggle at
    // index 1.
    const bool wanted = static_cast<int>(kind) == static_cast<int>(i) + 1;
    SetToggle(toggleInList[i], wanted);
    SetTouchArea(toggleInList[i], wanted);
    if (wanted) {
      // Called directly, so the kind is chosen even if the toggle was already on and setting it
      // changed nothing.
      ToggleInChange(true, *toggle);
    }
  }
  RefreshBagIn();
  Shown::Set(bagInObj, true);
  Shown::Set(bagOutObj, false);
}

void GameUIBag::OpenBagIn()
{
  iUp = false;
  for (std::size_t i = 0; i < toggleInList.size(); ++i) {
    // Every kind can be chosen in the plain list, even when the last put was left some
    // other way than its close button.
    SetTouchArea(toggleInList[i], true);
    SetToggle(toggleInList[i], i == 0);
    if (i == 0 && toggleInList[i]) {
      ToggleInChange(true, *toggleInList[i].Get());
    }
  }
  // Set again after the loop, so the list starts with this kind even when the first toggle is
  // missing or badly named.
  bagInType = ItemBigTypeEnum::eat;
  // Rows drawn during the toggle loop came from the previous mItemList; the refresh that follows
  // replaces them.
  GetBagInList();
  RefreshBagIn();
  Shown::Set(bagInObj, true);
  Shown::Set(bagOutObj, false);
  RootShow(true);
}

// Takes the inventory as it is now, without items at count 0. Later changes do not add or drop
// rows until this is called again.
void GameUIBag::GetBagInList()
{
  mItemList.clear();
  const PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    return;
  }
  for (const auto& [templateId, item] : player->mItemDic) {
    if (item.count > 0) {
      mItemList.emplace_back(item);
    }
  }
}

void GameUIBag::RefreshBagIn()
{
  // Counts the cells used, not the rows visited: rows of kinds eat, use, eat with eat chosen fill
  // cells 0 and 1.
  std::size_t shown = 0;
  for (const BagInData& row : mItemList) {
    if (row.itemData.itemBigType != bagInType) {
      continue;
    }
    engine::GameObject& parent = grid ? grid->gameObject() : gameObject();
    // The index grows by one for each filled cell, so a cell not yet made is at most one past the
    // end, where At appends it.
    BagInCell* cell = CellList::At(bagInCellList, shown, bagInCell.get(), parent);
    if (cell == nullptr) {
      return;
    }
    cell->Init(row);
    cell->gameObject().SetActive(true);
    ++shown;
  }
  CellList::HideFrom(bagInCellList, shown);
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
}

void GameUIBag::ClickBagInItem(const BagInData& row)
{
  selectId = row.itemData.itemTemplateId;
  // In the plain list a tap only records the selection; nothing is sent.
  if (!iUp) {
    return;
  }
  // Runs before the request but cannot stop it: the put is sent whether or not a notice is shown.
  CheckItemUse(row.itemData);
  if (nowType != kTravelBag) {
    SendItemToTable();
  } else {
    SendItemToBabybag();
  }
}

void GameUIBag::CheckItemUse(const ItemData& item)
{
  // Only the travel bag is carried: the desk takes tools of one kind side by side.
  if (item.itemBigType != ItemBigTypeEnum::use || nowType != kTravelBag) {
    return;
  }
  const PlayerData* player = NetData::playerData.get();
  const std::map<int, int>* container = Container();
  if (player == nullptr || container == nullptr) {
    return;
  }
  // The container holds only ids and counts, so the small type of each placed item is looked up in
  // the inventory.
  const bool sameKind = std::any_of(container->begin(), container->end(), [&](const auto& entry) {
    const auto placed = player->mItemDic.find(entry.first);
    return placed != player->mItemDic.end() && placed->second.itemSmallType == item.itemSmallType;
  });
  if (sameKind) {
    // Only a notice: the server decides, and a refusal comes back as its own message.
    CityRequest::Notice(kNoticeTitle, kSameToolNotice);
  }
}

void GameUIBag::CloseBagIn()
{
  Shown::Set(bagInObj, false);
  if (!iUp) {
    ButtonClose();
    return;
  }
  // Undoes the lock from OpenBagInSingle, which left only the slot's own kind open to touch.
  for (const auto& toggle : toggleInList) {
    SetTouchArea(toggle, true);
  }
  OpenOutBag();
}

void GameUIBag::Send(const char* path, void (GameUIBag::*handler)(const EventArgs&))
{
  // The handler is bound to this object and method in the same way in Accepted, so that the
  // removal there names the handler added here.
  CityRequest::Send(path, eventHandler::Bind(this, handler), {{"templateId", std::to_string(selectId)}});
}

void GameUIBag::SendItemToBabybag() { Send(NetPath::kBabyBagPush, &GameUIBag::ReseveItemToBabybag); }
void GameUIBag::SendItemToTable() { Send(NetPath::kDeskPush, &GameUIBag::ReseveItemToTable); }
void GameUIBag::SendItemAtBabybag() { Send(NetPath::kBabyBagPop, &GameUIBag::ReseveItemAtBabybag); }
void GameUIBag::SendItemAtTable() { Send(NetPath::kDeskPop, &GameUIBag::ReseveItemAtTable); }

bool GameUIBag::Accepted(const EventArgs& objs, void (GameUIBag::*handler)(const EventArgs&))
{
  // The refusal check reads the reply once; these replies carry nothing more to read.
  return CityRequest::Accepted(objs, eventHandler::Bind(this, handler)).has_value();
}

// Positive units go from the inventory into the container, negative ones come back. With 3 in the
// inventory and none placed, 1 gives 2 and 1; then -1 gives 3 and 0, and the container entry is
// erased.
void GameUIBag::MoveUnit(std::map<int, int> PlayerData::*container, int units)
{
  PlayerData* player = NetData::playerData.get();
  if (player == nullptr) {
    base::Log::Error("bag: the reply came after the log-out");
    return;
  }
  if (const auto item = player->mItemDic.find(selectId); item != player->mItemDic.end()) {
    item->second.count -= units;
  } else {
    base::Log::Error("bag: no item " + std::to_string(selectId) + " in the inventory");
  }
  std::map<int, int>& placed = player->*container;
  // Indexing creates the entry at 0 for an item not placed before, so the first unit needs no case
  // of its own.
  const int left = placed[selectId] += units;
  if (left <= 0) {
    placed.erase(selectId);
  }
}

void GameUIBag::ReseveItemToBabybag(const EventArgs& objs)
{
  if (!Accepted(objs, &GameUIBag::ReseveItemToBabybag)) {
    return;
  }
  // The counts change before CloseBagIn, because the slots it reopens are redrawn from them.
  MoveUnit(&PlayerData::mBagOutDic, 1);
  CloseBagIn();
  RemindHome();
}

void GameUIBag::ReseveItemToTable(const EventArgs& objs)
{
  if (!Accepted(objs, &GameUIBag::ReseveItemToTable)) {
    return;
  }
  MoveUnit(&PlayerData::mTableDic, 1);
  CloseBagIn();
}

void GameUIBag::ReseveItemAtBabybag(const EventArgs& objs)
{
  if (!Accepted(objs, &GameUIBag::ReseveItemAtBabybag)) {
    return;
  }
  MoveUnit(&PlayerData::mBagOutDic, -1);
  // Taking out happens in the slot view, which stays open, so redrawing it is enough.
  RefreshOut();
  RemindHome();
}

void GameUIBag::ReseveItemAtTable(const EventArgs& objs)
{
  if (!Accepted(objs, &GameUIBag::ReseveItemAtTable)) {
    return;
  }
  MoveUnit(&PlayerData::mTableDic, -1);
  RefreshOut();
}

// Called only after the travel bag changes; the desk handlers leave the home panel alone.
void GameUIBag::RemindHome()
{
  if (GameUIHome* home = PanelLookup::Find<GameUIHome>("bag", "home")) {
    home->SetBagTipBtn();
  }
}

const engine::MethodTable& GameUIBag::Methods() const
{
  // The toggle handlers are not in this table, because ListenToToggles connects them in code.
  static const auto table = engine::MethodTable::Of<GameUIBag>({{"ButtonOpen", &GameUIBag::ButtonOpen},
                                                                {"ButtonClose", &GameUIBag::ButtonClose},
                                                                {"CloseBag", &GameUIBag::CloseBag},
                                                                {"OpenOutBag", &GameUIBag::OpenOutBag},
                                                                {"OpenBagIn", &GameUIBag::OpenBagIn},
                                                                {"CloseBagIn", &GameUIBag::CloseBagIn}});
  return table;
}
