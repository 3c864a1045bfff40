#pragma once
// The bag screen, for the pet's travel bag and its desk. The out view shows one container
// (nowType: 0 travel bag, 1 desk) as slots by kind, one slot per unit: a filled slot takes
// a unit out, an empty one opens the inventory of its kind to put one in (iUp). The same
// inventory view also serves as a plain list of what the player owns (OpenBagIn), where a
// tap sends nothing. Every move is a request; the counts of the player model change only
// when the server accepted it. While the pet travels only the desk can be changed.
// The slots come from the layout (every TableItemCell under the out view, by its kind, in
// order); the container toggles are named "0" and "1", the kind toggles with their kind's
// number; inventory rows are made from `bagInCell` when first needed and kept.
// Hides when its object is created.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIToggle.h"
#include "game/city/BagInCell.h"
#include "game/city/TableItemCell.h"
#include "game/core/eventHandler.h"
#include "game/model/BagInData.h"
#include "game/model/ItemBigTypeEnum.h"
#include "game/model/ItemData.h"
#include "game/ui/framework/UIBase.h"

class PlayerData;

class GameUIBag : public UIBase<GameUIBag> {
public:
  static constexpr int kTravelBag = 0;
  static constexpr int kDesk = 1;
  static constexpr const char* kNoticeTitle = "提示";
  static constexpr const char* kSameToolNotice = "相同类型的用具只能同时携带一个";

  int nowType = kTravelBag;
  std::vector<engine::Ref<TableItemCell>> eatList;
  std::vector<engine::Ref<TableItemCell>> funcList;
  std::vector<engine::Ref<TableItemCell>> useList;
  std::vector<ItemData> eatDataList;
  std::vector<ItemData> funcDataList;
  std::vector<ItemData> useDataList;
  engine::Ref<engine::GameObject> bagOutObj;
  engine::Ref<engine::GameObject> bagInObj;
  int selectId = 0;
  engine::Ref<engine::UIToggle> bagTogo;
  engine::Ref<engine::UIToggle> tableTogo;
  engine::Ref<engine::UIScrollView> scroll;
  engine::Ref<engine::UIGrid> grid;
  std::shared_ptr<const engine::Template> bagInCell;
  std::vector<engine::Ref<BagInCell>> bagInCellList;
  std::vector<BagInData> mItemList;
  ItemBigTypeEnum bagInType = ItemBigTypeEnum::eat;
  bool iUp = false;
  std::vector<engine::Ref<engine::UIToggle>> toggleInList;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}
  void CloseBag() { ButtonClose(); }

  void OpenOutBag();
  void OpenBagIn();
  void OpenBagInSingle(ItemBigTypeEnum kind);
  void RefreshOut();
  void RefreshBagIn();
  void GetBagInList();
  void ToggleOutChange(bool value, engine::UIToggle& toggle);
  void ToggleInChange(bool value, engine::UIToggle& toggle);
  void ClickOutItem(const std::optional<ItemData>& item, ItemBigTypeEnum type);
  void ClickBagInItem(const BagInData& row);
  void CheckItemUse(const ItemData& item);
  void CloseBagIn();

  void SendItemToBabybag();
  void SendItemToTable();
  void SendItemAtBabybag();
  void SendItemAtTable();
  void ReseveItemToBabybag(const EventArgs& objs);
  void ReseveItemToTable(const EventArgs& objs);
  void ReseveItemAtBabybag(const EventArgs& objs);
  void ReseveItemAtTable(const EventArgs& objs);

  const engine::MethodTable& Methods() const override;

private:
  // The container of nowType in the player model; none without a player.
  std::map<int, int>* Container() const;
  // One unit of selectId moved between the inventory and `container` (+1 in, -1 out).
  void MoveUnit(std::map<int, int> PlayerData::*container, int units);
  void Send(const char* path, void (GameUIBag::*handler)(const EventArgs&));
  // Whether the reply accepted the move (the handler's shared first steps).
  bool Accepted(const EventArgs& objs, void (GameUIBag::*handler)(const EventArgs&));
  void FillSlots(const std::vector<engine::Ref<TableItemCell>>& slots, const std::vector<ItemData>& entries);
  void CollectSlots(engine::GameObject& object);
  void ListenToToggles();
  // The home's travel-bag reminder follows the bag's content.
  static void RemindHome();

  std::vector<std::string> toggleInPaths_;
};
