/*
 * Assembles a login or travel reply from JSON, nested records included; Parse takes a whole body
 * through ReplyReader, FromJson an already parsed value.
 */
#include "game/model/LoginData.h"

#include "game/core/JsonRead.h"
#include "game/net/ReplyReader.h"

LoginData LoginData::FromJson(const nlohmann::json& json)
{
  LoginData record;
  JsonRead::Member(json, "userID", record.userID);
  // errCode must be read before the account, because its value decides whether the account is
  // required.
  JsonRead::Required(json, "errCode", record.errCode);
  // A refusal carries no player state; only an accepted reply must have its account.
  if (record.errCode == 0) {
    // The pointer is already set by the member's initializer, so the account is filled in place.
    JsonRead::Required(json, "account", *record.account);
  } else {
    JsonRead::Member(json, "account", *record.account);
  }
  JsonRead::Member(json, "farm", record.farm);
  JsonRead::Member(json, "item", record.item);
  JsonRead::Member(json, "babyBag", record.babyBag);
  JsonRead::Member(json, "desk", record.desk);
  JsonRead::Member(json, "travel", record.travel);
  JsonRead::Member(json, "inTravel_old", record.inTravel_old);
  JsonRead::Member(json, "postCard", *record.postCard);
  JsonRead::Member(json, "diamondAdd", record.diamondAdd);
  return record;
}

LoginData LoginData::Parse(std::string_view body)
{
  return ReplyReader::Read<LoginData>(body, "LoginData");
}
