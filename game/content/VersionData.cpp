/*
 * Builds a VersionData from the version service's JSON and rejects replies that cannot be used.
 * FromJson fills the struct member by member, and Parse adds a check of the version's form, which
 * the JSON types alone cannot express.
 */
#include "game/content/VersionData.h"

#include "content_formats/FormatError.h"
#include "game/core/JsonRead.h"
#include "game/core/ValueTool.h"
#include "game/net/ReplyReader.h"

namespace {

// The table id is a number in some server builds and text in others.
std::string TableVersionText(const nlohmann::json& json)
{
  const auto member = json.find("table_version_id");
  if (member == json.end() || member->is_null()) {
    throw nlohmann::json::out_of_range::create(403, "member 'table_version_id' is missing", &json);
  }
  if (member->is_string()) {
    return member->get<std::string>();
  }
  // dump() writes an integer as plain digits, so 1207 and "1207" both end up as the text 1207. A
  // fraction such as 1207.5 falls through to the type error.
  if (member->is_number_integer()) {
    return member->dump();
  }
  throw nlohmann::json::type_error::create(302, "table_version_id is neither a number nor a text", &json);
}

}  // namespace

VersionData VersionData::FromJson(const nlohmann::json& json)
{
  VersionData data;
  JsonRead::Required(json, "version", data.version);
  JsonRead::Member(json, "login", data.login);
  JsonRead::Member(json, "notice", data.notice);
  JsonRead::Member(json, "pay", data.pay);
  JsonRead::Required(json, "url", data.url);
  JsonRead::Member(json, "server_is_stop", data.server_is_stop);
  JsonRead::Member(json, "server_stop_desc", data.server_stop_desc);
  JsonRead::Member(json, "server_announe_is_can_close", data.server_announe_is_can_close);
  data.table_version_id = TableVersionText(json);
  return data;
}

VersionData VersionData::Parse(std::string_view body)
{
  VersionData data = ReplyReader::Read<VersionData>(body, "VersionData");
  try {
    // Called only for its exception; the result is dropped. FormatError is turned into ReplyError
    // so that a bad version reaches the caller like other bad replies.
    ValueTool::GetCacheVersion(data.version);
  } catch (const content::FormatError& e) {
    throw ReplyError(std::string("VersionData: ") + e.what());
  }
  return data;
}
