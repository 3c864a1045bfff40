/*
 * Builds a post card from its JSON object; the four members are independent, so their read order
 * does not matter.
 */
#include "game/model/PostCard.h"

#include "game/core/JsonRead.h"

PostCard PostCard::FromJson(const nlohmann::json& json)
{
  PostCard record;
  JsonRead::Member(json, "id", record.id);
  JsonRead::Member(json, "templateId", record.templateId);
  JsonRead::Member(json, "read", record.read);
  JsonRead::Member(json, "pointId", record.pointId);
  return record;
}
