#pragma once
// A text a tool screen shows.
#include <string>

namespace publisher {

struct Label {
  std::string text;
};

}  // namespace publisher
