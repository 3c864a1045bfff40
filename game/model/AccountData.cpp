/*
 * Builds an account record from JSON by handing each field, with its key, to JsonRead::Member,
 * which receives the field itself to fill. The keys are plain text that matches the field names,
 * so renaming a field leaves its key unchanged, and a new field is not read until it gets a line
 * here.
 */
#include "game/model/AccountData.h"

#include "game/core/JsonRead.h"

AccountData AccountData::FromJson(const nlohmann::json& json)
{
  AccountData record;
  JsonRead::Member(json, "id", record.id);
  JsonRead::Member(json, "channel", record.channel);
  JsonRead::Member(json, "channelId", record.channelId);
  JsonRead::Member(json, "device", record.device);
  JsonRead::Member(json, "versionId", record.versionId);
  JsonRead::Member(json, "ip", record.ip);
  JsonRead::Member(json, "createTime", record.createTime);
  JsonRead::Member(json, "lastLoginTime", record.lastLoginTime);
  JsonRead::Member(json, "diamond", record.diamond);
  JsonRead::Member(json, "session", record.session);
  JsonRead::Member(json, "name", record.name);
  JsonRead::Member(json, "changeNameNum", record.changeNameNum);
  JsonRead::Member(json, "countryId", record.countryId);
  JsonRead::Member(json, "changeCountryNum", record.changeCountryNum);
  JsonRead::Member(json, "babyName", record.babyName);
  JsonRead::Member(json, "inTravel", record.inTravel);
  return record;
}
