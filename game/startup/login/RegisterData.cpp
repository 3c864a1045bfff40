/*
 * Turns the JSON reply of a register or bind request into a RegisterData, checking each value's
 * type before reading it.
 */
#include "game/startup/login/RegisterData.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/net/ReplyError.h"

RegisterData RegisterData::Parse(std::string_view body)
{
  // With exceptions off, malformed text yields a discarded value, so callers get ReplyError
  // instead.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw ReplyError("RegisterData: the reply is not a JSON object");
  }
  const auto id = json.find("id");
  if (id == json.end() || !id->is_number_integer()) {
    throw ReplyError("RegisterData: \"id\" is missing or not an integer");
  }
  RegisterData data;
  // Read as 64 bits first: 4294967296 narrowed directly could become 0, which means accepted.
  const auto value = id->get<std::int64_t>();
  // Out of int range is no known answer; it reads as one that changes nothing.
  data.id = value < INT32_MIN || value > INT32_MAX ? -1 : static_cast<int>(value);
  const auto message = json.find("errMsg");
  if (message != json.end() && message->is_string()) {
    data.errMsg = message->get<std::string>();
  }
  return data;
}
