#pragma once
// A choice list of a tool screen: `value` is the index of the chosen option.
#include <string>
#include <vector>

namespace publisher {

struct DropDown {
  std::vector<std::string> options;
  int value = 0;
};

}  // namespace publisher
