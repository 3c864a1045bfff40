#pragma once
// Map keys of XmlManager::XmlType, equal when their numbers are equal.
#include <cstddef>
#include <functional>

#include "game/content/XmlManager.h"

struct XmlTypeComparer {
  bool operator()(XmlManager::XmlType a, XmlManager::XmlType b) const { return a == b; }
  std::size_t operator()(XmlManager::XmlType t) const { return std::hash<int>()(static_cast<int>(t)); }
};
