/*
 * Reads the id list of a pet container from JSON.
 */
#include "game/model/LoginBabyBag.h"

#include "game/core/JsonRead.h"

LoginBabyBag LoginBabyBag::FromJson(const nlohmann::json& json)
{
  LoginBabyBag record;
  JsonRead::Member(json, "items", record.items);
  return record;
}
