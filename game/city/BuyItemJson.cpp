/*
 * Reads a purchase reply in two steps: the error code first, then the purchase's results if that
 * code is 0.
 */
#include "game/city/BuyItemJson.h"

#include "game/core/JsonRead.h"
#include "game/net/ReplyReader.h"

BuyItemJson::Item_change BuyItemJson::Item_change::FromJson(const nlohmann::json& json)
{
  Item_change record;
  JsonRead::Required(json, "templateId", record.templateId);
  JsonRead::Required(json, "count", record.count);
  return record;
}

BuyItemJson BuyItemJson::FromJson(const nlohmann::json& json)
{
  BuyItemJson record;
  JsonRead::Required(json, "errCode", record.errCode);
  JsonRead::Member(json, "errMsg", record.errMsg);
  // A refused record keeps the zero defaults of item_change and now_diamond, so check errCode
  // before using either.
  if (record.errCode == 0) {
    JsonRead::Required(json, "item_change", record.item_change);
    JsonRead::Required(json, "now_diamond", record.now_diamond);
  }
  return record;
}

BuyItemJson BuyItemJson::Parse(std::string_view body)
{
  return ReplyReader::Read<BuyItemJson>(body, "BuyItemJson");
}
