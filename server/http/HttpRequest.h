#pragma once
// One HTTP request as the back end's HTTP server hands it to its handler: complete (the
// whole body has arrived), with header names in lower case and the path percent-decoded.
// Plain data owned by the handler.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
  std::string method;
  // The request target as sent ("/ItemBuy.php?", "/content//XML/7.zip").
  std::string target;
  // The target's path, percent-decoded (it may hold any byte, NUL included).
  std::string path;
  // The raw text after the first '?', "" when there is none.
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The TCP peer's address ("127.0.0.1").
  std::string peer;
  bool keepAlive = false;

  // The first header of that (lower-case) name.
  std::optional<std::string_view> Header(std::string_view name) const
  {
    for (const auto& [key, value] : headers) {
      if (key == name) {
        return value;
      }
    }
    return std::nullopt;
  }
};

}  // namespace server
