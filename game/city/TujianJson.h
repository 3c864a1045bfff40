#pragma once
// The reply of the collection request: with errCode 0 the template ids of every item the
// player has collected (specialties and treasures); a refusal carries errMsg.
// Reading: errCode is required; an accepted reply must carry its items list.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct TujianJson {
  int errCode = 0;
  std::string errMsg;
  std::vector<int> items;

  // Throws nlohmann::json::exception.
  static TujianJson FromJson(const nlohmann::json& json);
  // A whole reply body; throws ReplyError.
  static TujianJson Parse(std::string_view body);
};
