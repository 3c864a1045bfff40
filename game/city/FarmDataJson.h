#pragma once
// The reply of the clover harvest: errCode, and with an accepted reply the clovers with
// their new level and farm_time (farm_change, every clover asked for) and the new diamond
// balance (now_diamond). An accepted reply without those two cannot be applied, so reading
// one fails rather than taking a balance of 0. FromJson reads the members of the same names
// (see JsonRead).
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/FarmData.h"

struct FarmDataJson {
  int errCode = 0;
  std::vector<FarmData> farm_change;
  int now_diamond = 0;

  // Throws nlohmann::json::exception.
  static FarmDataJson FromJson(const nlohmann::json& json);
  // A whole reply body; throws ReplyError.
  static FarmDataJson Parse(std::string_view body);
};
