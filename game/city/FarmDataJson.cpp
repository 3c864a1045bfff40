/*
 * Reads a harvest reply, stopping after the error code when it is not 0, so that a refusal needs
 * no other member.
 */
#include "game/city/FarmDataJson.h"

#include "game/core/JsonRead.h"
#include "game/net/ReplyReader.h"

FarmDataJson FarmDataJson::FromJson(const nlohmann::json& json)
{
  FarmDataJson record;
  JsonRead::Required(json, "errCode", record.errCode);
  if (record.errCode != 0) {
    // Here farm_change is empty and now_diamond is 0; neither is a result.
    return record;
  }
  JsonRead::Required(json, "farm_change", record.farm_change);
  JsonRead::Required(json, "now_diamond", record.now_diamond);
  return record;
}

FarmDataJson FarmDataJson::Parse(std::string_view body) { return ReplyReader::Read<FarmDataJson>(body, "FarmDataJson"); }
