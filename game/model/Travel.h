#pragma once
// The pet's running journey: the route and the leg it is on now (times in server seconds).
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct Travel {
  int accountId = 0;
  int pointId_from = 0;
  int beginTime = 0;
  std::string path;
  int thisPointId = 0;
  int thisBeginTime = 0;
  int thisEndTime = 0;
  static Travel FromJson(const nlohmann::json& json);
};
