#pragma once
// The part every reply shares: errCode, 0 when the server accepted the request, and with
// a refusal the player-facing errMsg. A reply without errCode cannot be judged, so
// reading one fails rather than taking it for a success.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct errorCodeJson {
  int errCode = 0;
  std::string errMsg;

  // Throws nlohmann::json::exception (wrong type, errCode missing).
  static errorCodeJson FromJson(const nlohmann::json& json);
  // A whole reply body; throws ReplyError.
  static errorCodeJson Parse(std::string_view body);
};
