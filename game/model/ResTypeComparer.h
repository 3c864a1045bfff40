#pragma once
// Map keys of GameY::ResType, equal when their numbers are equal.
#include <cstddef>
#include <functional>

#include "game/model/GameY.h"

struct ResTypeComparer {
  bool operator()(GameY::ResType a, GameY::ResType b) const { return a == b; }
  std::size_t operator()(GameY::ResType t) const { return std::hash<int>()(static_cast<int>(t)); }
};
