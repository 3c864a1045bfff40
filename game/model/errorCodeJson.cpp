/*
 * Reads the result part of a reply: errCode through Required, errMsg through Member, since only
 * errCode is mandatory. Parse does the same from a raw body.
 */
#include "game/model/errorCodeJson.h"

#include "game/core/JsonRead.h"
#include "game/net/ReplyReader.h"

errorCodeJson errorCodeJson::FromJson(const nlohmann::json& json)
{
  errorCodeJson record;
  JsonRead::Required(json, "errCode", record.errCode);
  JsonRead::Member(json, "errMsg", record.errMsg);
  return record;
}

errorCodeJson errorCodeJson::Parse(std::string_view body)
{
  return ReplyReader::Read<errorCodeJson>(body, "errorCodeJson");
}
