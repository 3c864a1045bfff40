#pragma once
// Reads a whole reply body as one record (a type with a static FromJson, see JsonRead).
// Any failure, from the JSON text itself to a member of the wrong type, becomes a
// ReplyError naming the record; the caller gets either the complete record or nothing.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/JsonRead.h"
#include "game/net/ReplyError.h"

class ReplyReader {
public:
  template <class T>
  static T Read(std::string_view body, std::string_view recordName)
  {
    try {
      const nlohmann::json json = nlohmann::json::parse(body);
      if (!json.is_object()) {
        throw ReplyError(std::string(recordName) + ": the reply is not a JSON object");
      }
      return JsonRead::Value<T>(json);
    } catch (const nlohmann::json::exception& e) {
      throw ReplyError(std::string(recordName) + ": " + e.what());
    }
  }
};
