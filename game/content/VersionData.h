#pragma once
// The version service's reply: the content version to reach, where the content server is,
// the notice and payment addresses, the server notice and the data table version id.
// Parse reads a whole reply body; a body that is not a JSON object, or lacks "version",
// "url" or "table_version_id", or whose version is not "a.b.c", throws ReplyError: such a
// reply cannot be acted on, and the caller treats it like a failed request.
// "table_version_id" may come as a JSON number or as text; it is kept as text either way.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct VersionData {
  std::string version;
  std::string login;
  std::string notice;
  std::string pay;
  std::string url;
  int server_is_stop = 0;
  std::string server_stop_desc;
  int server_announe_is_can_close = 0;
  std::string table_version_id;

  // Throws nlohmann::json::exception (wrong type, a required member missing).
  static VersionData FromJson(const nlohmann::json& json);
  static VersionData Parse(std::string_view body);
};
