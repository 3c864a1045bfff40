/*
 * Builds the journey record from its JSON object. accountId is read as a number here, while
 * AccountData holds its id as text; path is this record's only text member.
 */
#include "game/model/Travel.h"

#include "game/core/JsonRead.h"

Travel Travel::FromJson(const nlohmann::json& json)
{
  Travel record;
  JsonRead::Member(json, "accountId", record.accountId);
  JsonRead::Member(json, "pointId_from", record.pointId_from);
  JsonRead::Member(json, "beginTime", record.beginTime);
  JsonRead::Member(json, "path", record.path);
  JsonRead::Member(json, "thisPointId", record.thisPointId);
  JsonRead::Member(json, "thisBeginTime", record.thisBeginTime);
  JsonRead::Member(json, "thisEndTime", record.thisEndTime);
  return record;
}
