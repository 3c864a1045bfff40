#pragma once
// A post card the pet sent from a travel point; read is 0 while the player has not seen it.
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PostCard {
  int id = 0;
  int templateId = 0;
  int read = 0;
  int pointId = 0;
  static PostCard FromJson(const nlohmann::json& json);
};
