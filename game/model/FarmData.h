#pragma once
// One farm plot (a clover): farm_time is the server time in seconds when it started growing.
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct FarmData {
  int id = 0;
  int level = 0;
  int farm_time = 0;
  static FarmData FromJson(const nlohmann::json& json);
};
