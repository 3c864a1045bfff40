#pragma once
// One kind of item as the screens show it: the item table's row for its template id, read
// into display fields, with the number the player owns. Built only while the item table
// is loaded; a template id the table lacks, or a row whose numbers are not decimal
// integers, throws ModelError and builds nothing.
#include <string>

#include "game/model/ItemBigTypeEnum.h"
#include "game/model/ItemEffectType.h"

class ItemData {
public:
  ItemData() = default;
  ItemData(int id, int num);

  // The kind of an item of the table's small type; none outside 1..9.
  static ItemBigTypeEnum BigTypeOf(int smallType);

  int itemTemplateId = 0;
  int count = 0;
  ItemBigTypeEnum itemBigType = ItemBigTypeEnum::none;
  int itemSmallType = 0;
  std::string name;
  ItemEffectType effectType = ItemEffectType::SomeGetOne;
  std::string effectArg;
  int price = 0;
  std::string icon;
  std::string description_i18n;
  int amount = 0;
  bool iShopShow = false;
  int notReadCount = 0;
  bool iCollection = false;
  // Background picture of the shop cell; empty when the table has no such column.
  std::string shopBg;
};
