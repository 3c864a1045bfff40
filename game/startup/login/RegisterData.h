#pragma once
// The reply of the register and bind requests: `id` 0 accepted, 1 and 2 refused for
// reasons the server decides, anything else not decided (the server was busy, or asks to
// wait), with the server's own words in `errMsg` when it gave any. Parse throws ReplyError
// for a body that is not a JSON object with an integer "id".
#include <string>
#include <string_view>

struct RegisterData {
  int id = 0;
  // "" when the reply has none (or it is no text).
  std::string errMsg;

  static RegisterData Parse(std::string_view body);
};
