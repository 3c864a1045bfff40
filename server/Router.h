#pragma once
// The table of paths the back end answers. Services add routes before the server starts;
// afterwards the table is only read, from any HTTP worker. A route's handler returns the
// JSON reply; a RequestError it throws becomes {"errCode": n, "errMsg": text} (HTTP 200, as
// the client shows errMsg only for a delivered reply), and any other failure is logged and
// answered with kInternal. Paths are matched exactly after runs of slashes are folded into
// one; a prefix route (the static content) gets every GET below its prefix.
#include <httplib.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Request.h"

namespace server {

class Router {
public:
  enum Method { kGet = 1, kPost = 2, kGetOrPost = 3 };
  using Handler = std::function<nlohmann::json(const Request&)>;
  // Receives the folded path; writes the whole response itself.
  using PrefixHandler =
      std::function<void(const std::string& path, const httplib::Request&, httplib::Response&)>;

  // Throws std::logic_error for a path registered twice.
  void Add(Method methods, const std::string& path, Handler handler);
  void AddPrefix(const std::string& prefix, PrefixHandler handler);
  // A header field every reply of a route carries (not the prefix routes'), its value worked
  // out per reply (the game clock). Before the server starts.
  void AddReplyHeader(std::string name, std::function<std::string()> value);

  // Sends every GET and POST of `server` through this table.
  void Install(httplib::Server& server) const;
  void Dispatch(const httplib::Request& request, httplib::Response& response) const;

  static std::string FoldSlashes(std::string_view path);
  // The reply text: invalid UTF-8 from an echoed field is replaced, never a failure.
  static std::string ToText(const nlohmann::json& reply);
  static nlohmann::json Refusal(int code, std::string_view message);

private:
  struct Route {
    Method methods;
    Handler handler;
  };

  void Reply(httplib::Response& response, int status, const nlohmann::json& body) const;

  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::string, PrefixHandler, std::less<>> prefixes_;
  std::vector<std::pair<std::string, std::function<std::string()>>> replyHeaders_;
};

}  // namespace server
