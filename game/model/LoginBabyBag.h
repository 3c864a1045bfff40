#pragma once
// A container of the pet (travel bag or desk): one template id per item placed, so an id
// occurs as often as items of it lie there.
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LoginBabyBag {
  std::vector<int> items;
  static LoginBabyBag FromJson(const nlohmann::json& json);
};
