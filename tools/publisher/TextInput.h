#pragma once
// A text field of a tool screen: the operator (or the command line) sets its text.
#include <string>

namespace publisher {

struct TextInput {
  std::string text;
};

}  // namespace publisher
