#pragma once
// The kind of an item, derived from the item table's small type (see ItemData).
#include <cstdint>

enum class ItemBigTypeEnum : std::int32_t {
  none = 0,
  eat = 1,
  use = 2,
  func = 3,
  techang = 4,
  zhenpin = 5,
  yu = 6,
};
