#pragma once
// One row of the bag screen's inventory list: a copy of the item and the count it had
// when the list was made (the list is rebuilt after every change).
#include <utility>

#include "game/model/ItemData.h"

struct BagInData {
  explicit BagInData(ItemData item) : itemData(std::move(item)), count(itemData.count) {}

  ItemData itemData;
  int count = 0;
};
