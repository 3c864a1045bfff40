#include "server/Router.h"

#include <stdexcept>

#include "server/ErrorCode.h"
#include "server/RequestError.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr std::string_view kInternalMessage =
    "The server could not handle the request. Please try again later.";

Form FormOf(const httplib::Request& request)
{
  Form form;
  // httplib has decoded the query and, for a urlencoded POST, the body into params.
  for (const auto& [name, value] : request.params) {
    form.Add(name, value);
  }
  return form;
}

}  // namespace

void Router::Add(Method methods, const std::string& path, Handler handler)
{
  if (!routes_.emplace(FoldSlashes(path), Route{methods, std::move(handler)}).second) {
    throw std::logic_error("the path " + path + " is registered twice");
  }
}

void Router::AddPrefix(const std::string& prefix, PrefixHandler handler)
{
  if (!prefixes_.emplace(FoldSlashes(prefix), std::move(handler)).second) {
    throw std::logic_error("the prefix " + prefix + " is registered twice");
  }
}

void Router::AddReplyHeader(std::string name, std::function<std::string()> value)
{
  replyHeaders_.emplace_back(std::move(name), std::move(value));
}

void Router::Install(httplib::Server& server) const
{
  auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  };
  server.Get(".*", dispatch);
  server.Post(".*", dispatch);
}

void Router::Dispatch(const httplib::Request& request, httplib::Response& response) const
{
  const std::string path = FoldSlashes(request.path);
  const bool isGet = request.method == "GET" || request.method == "HEAD";
  const auto route = routes_.find(path);
  if (route == routes_.end()) {
    if (isGet) {
      for (const auto& [prefix, handler] : prefixes_) {
        if (path.starts_with(prefix)) {
          handler(path, request, response);
          return;
        }
      }
    }
    ServerLog::Info(request.method + " " + path + ": no such page");
    Reply(response, 404, Refusal(static_cast<int>(ErrorCode::kUnknownPage), "This page does not exist."));
    return;
  }
  const int wanted = isGet ? kGet : kPost;
  if ((route->second.methods & wanted) == 0) {
    Reply(response, 405, Refusal(static_cast<int>(ErrorCode::kUnknownPage), "This page does not exist."));
    return;
  }
  try {
    const nlohmann::json reply = route->second.handler(Request{request.method, path, FormOf(request)});
    ServerLog::Info(request.method + " " + path + ": ok");
    Reply(response, 200, reply);
  } catch (const RequestError& refusal) {
    ServerLog::Info(request.method + " " + path + ": refused with " +
                    std::to_string(static_cast<int>(refusal.Code())) + " (" + refusal.what() + ")");
    Reply(response, 200, Refusal(static_cast<int>(refusal.Code()), refusal.PlayerMessage()));
  } catch (const std::exception& failure) {
    ServerLog::Error(request.method + " " + path + " failed: " + failure.what());
    Reply(response, 200, Refusal(static_cast<int>(ErrorCode::kInternal), kInternalMessage));
  }
}

std::string Router::FoldSlashes(std::string_view path)
{
  std::string folded;
  folded.reserve(path.size());
  for (const char c : path) {
    if (c == '/' && !folded.empty() && folded.back() == '/') {
      continue;
    }
    folded += c;
  }
  return folded;
}

std::string Router::ToText(const nlohmann::json& reply)
{
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json Router::Refusal(int code, std::string_view message)
{
  return {{"errCode", code}, {"errMsg", message}};
}

void Router::Reply(httplib::Response& response, int status, const nlohmann::json& body) const
{
  response.status = status;
  response.set_content(ToText(body), "application/json; charset=utf-8");
  for (const auto& [name, value] : replyHeaders_) {
    response.set_header(name, value());
  }
}

}  // namespace server
