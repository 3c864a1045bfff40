/*
 * Builds one farm plot record from its JSON object, starting from zeroed fields.
 */
#include "game/model/FarmData.h"

#include "game/core/JsonRead.h"

FarmData FarmData::FromJson(const nlohmann::json& json)
{
  FarmData record;
  JsonRead::Member(json, "id", record.id);
  JsonRead::Member(json, "level", record.level);
  JsonRead::Member(json, "farm_time", record.farm_time);
  return record;
}
