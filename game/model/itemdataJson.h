#pragma once
// One kind of item the player owns, as the login reply lists it.
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct itemdataJson {
  int templateId = 0;
  int count = 0;
  int notReadCount = 0;
  static itemdataJson FromJson(const nlohmann::json& json);
};
