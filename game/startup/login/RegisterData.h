#pragma once
// The reply of the register and bind requests: `id` 0 accepted, 1 and 2 refused for
// reasons the server decides, anything else unknown. Parse throws ReplyError for a body
// that is not a JSON object with an integer "id".
#include <string_view>

struct RegisterData {
  int id = 0;

  static RegisterData Parse(std::string_view body);
};
