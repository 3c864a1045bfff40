#pragma once
// The table of paths the back end answers. Services add routes before the server starts;
// afterwards the table is only read, from any HTTP worker. A route's handler returns the
// JSON reply; a RequestError it throws becomes {"errCode": n, "errMsg": text} (HTTP 200, as
// the client shows errMsg only for a delivered reply), and any other failure is logged and
// answered with kInternal. A deferred route answers later through its DeferredReply (the
// logins, which wait for the password hashing pool). Paths are matched exactly after runs
// of slashes are folded into one; a prefix route (the static content) gets every GET below
// its prefix and makes the whole response itself.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/DeferredReply.h"
#include "server/Request.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/HttpServer.h"

namespace server {

class Router {
public:
  enum Method { kGet = 1, kPost = 2, kGetOrPost = 3 };
  using Handler = std::function<nlohmann::json(const Request&)>;
  using DeferredHandler = std::function<void(const Request&, const DeferredReply&)>;
  // Receives the folded path.
  using PrefixHandler = std::function<HttpResponse(const std::string& path, const HttpRequest&)>;

  // Throws std::logic_error for a path registered twice.
  void Add(Method methods, const std::string& path, Handler handler);
  void AddDeferred(Method methods, const std::string& path, DeferredHandler handler);
  void AddPrefix(const std::string& prefix, PrefixHandler handler);
  // Requests from this peer (a reverse proxy) are taken to come from the last address of
  // their X-Forwarded-For header. Before the server starts.
  void TrustProxy(std::string address) { trustedProxy_ = std::move(address); }
  // A header field every reply of a route carries (not the prefix routes'), its value worked
  // out per reply (the game clock). Before the server starts.
  void AddReplyHeader(std::string name, std::function<std::string()> value);

  void Dispatch(const HttpRequest& request, const HttpServer::Responder& respond) const;

  static std::string FoldSlashes(std::string_view path);
  // The reply text: invalid UTF-8 from an echoed field is replaced, never a failure.
  static std::string ToText(const nlohmann::json& reply);
  // {"errCode": code, "errMsg": message} and the `members` beside them.
  static nlohmann::json Refusal(int code, std::string_view message,
                                const nlohmann::json& members = nlohmann::json::object());
  static HttpResponse Reply(int status, const nlohmann::json& body);
  // Runs a handler's work under the router's rules (see above), logging the outcome; its
  // refusals carry `refusalMembers` too.
  static HttpResponse Run(const std::string& method, const std::string& path,
                          const std::function<nlohmann::json()>& work,
                          const nlohmann::json& refusalMembers = nlohmann::json::object());
  // The HTTP server's own refusals (malformed, too large, no length, busy) as replies.
  static HttpResponse TransportRefusal(int status);

private:
  struct Route {
    Method methods;
    Handler handler;
    DeferredHandler deferred;
  };

  void AddRoute(const std::string& path, Route route);
  std::string ClientAddress(const HttpRequest& request) const;

  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::string, PrefixHandler, std::less<>> prefixes_;
  std::string trustedProxy_;
  std::vector<std::pair<std::string, std::function<std::string()>>> replyHeaders_;
};

}  // namespace server
