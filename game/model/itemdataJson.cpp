/*
 * Builds one owned-item entry from JSON; PlayerData::InitAfterTable later turns each entry into an
 * ItemData.
 */
#include "game/model/itemdataJson.h"

#include "game/core/JsonRead.h"

itemdataJson itemdataJson::FromJson(const nlohmann::json& json)
{
  itemdataJson record;
  JsonRead::Member(json, "templateId", record.templateId);
  JsonRead::Member(json, "count", record.count);
  JsonRead::Member(json, "notReadCount", record.notReadCount);
  return record;
}
