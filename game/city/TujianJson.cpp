/*
 * Reads the error code first and asks for the items only when it is 0, so a refusal without a list
 * still parses, with items left empty.
 */
#include "game/city/TujianJson.h"

#include "game/core/JsonRead.h"
#include "game/net/ReplyReader.h"

TujianJson TujianJson::FromJson(const nlohmann::json& json)
{
  TujianJson record;
  JsonRead::Required(json, "errCode", record.errCode);
  JsonRead::Member(json, "errMsg", record.errMsg);
  if (record.errCode == 0) {
    JsonRead::Required(json, "items", record.items);
  }
  return record;
}

TujianJson TujianJson::Parse(std::string_view body)
{
  return ReplyReader::Read<TujianJson>(body, "TujianJson");
}
