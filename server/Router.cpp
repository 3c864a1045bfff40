/*
 * Turns an HTTP request into a call of the handler registered for its path, and the outcome into a
 * JSON reply. Dispatch folds the path, looks for an exact route, then for a GET prefix, and
 * gathers the query and form body into one Request. A plain handler runs inside Run, which maps
 * exceptions to refusals; a deferred one gets a reply object it can answer later from another
 * thread. Registration changes the tables without a lock, so it has to be over before Dispatch is
 * called from several threads.
 */
#include "server/Router.h"

#include <exception>
#include <stdexcept>

#include "base/AsciiCase.h"
#include "server/DatabaseError.h"
#include "server/ErrorCode.h"
#include "server/RequestError.h"
#include "server/ServerLog.h"
#include "server/http/HttpRequestParser.h"

namespace server {

namespace {

constexpr std::string_view kInternalMessage =
    "The server could not handle the request. Please try again later.";

void AddFields(Form& form, std::string_view text)
{
  // The text is split before it is decoded, so an encoded '&' or '=' stays inside its name or
  // value. From "a=1&&b=2=3&c" come a as "1", b as "2=3" and c as empty text; the empty piece is
  // skipped.
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) {
      continue;
    }
    const auto equals = pair.find('=');
    form.Add(HttpRequestParser::PercentDecode(pair.substr(0, equals), true),
             equals == std::string_view::npos ? std::string()
                                              : HttpRequestParser::PercentDecode(pair.substr(equals + 1), true));
  }
}

bool IsFormBody(const HttpRequest& request)
{
  const auto type = request.Header("content-type");
  // A body without a content type is read as a form. Parameters after ';', such as a charset, are
  // cut off before the comparison.
  if (!type) {
    return true;
  }
  return base::ToLowerAscii(type->substr(0, type->find(';'))) == "application/x-www-form-urlencoded";
}

Form FormOf(const HttpRequest& request)
{
  Form form;
  // Query fields are added before body fields, so a name used in both is added twice, in that
  // order.
  AddFields(form, request.query);
  if (request.method == "POST" && IsFormBody(request)) {
    AddFields(form, request.body);
  }
  return form;
}

}  // namespace

void Router::AddRoute(const std::string& path, Route route)
{
  // Keys are folded by the same function as incoming paths; a key with a double slash could never
  // match. emplace leaves an existing route in place and reports it through second.
  if (!routes_.emplace(FoldSlashes(path), std::move(route)).second) {
    throw std::logic_error("the path " + path + " is registered twice");
  }
}

void Router::Add(Method methods, const std::string& path, Handler handler)
{
  // One of the two handlers is null in each route; Dispatch tests the deferred one to decide how
  // to run it.
  AddRoute(path, Route{methods, std::move(handler), nullptr});
}

void Router::AddDeferred(Method methods, const std::string& path, DeferredHandler handler)
{
  AddRoute(path, Route{methods, nullptr, std::move(handler)});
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

std::string Router::ClientAddress(const HttpRequest& request) const
{
  // The forwarded header counts only when the connection comes from the configured proxy, since a
  // direct client could write anything into it.
  if (trustedProxy_.empty() || request.peer != trustedProxy_) {
    return request.peer;
  }
  const auto forwarded = request.Header("x-forwarded-for");
  if (!forwarded || forwarded->empty()) {
    return request.peer;
  }
  // The proxy appends the address it saw last; earlier entries are the client's own word.
  std::string_view last = forwarded->substr(forwarded->rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') {
    last.remove_prefix(1);
  }
  // From "a, b" the result is "b". Without a comma rfind gives npos, and npos + 1 wraps to 0, so
  // the whole value is taken. An empty or overlong entry falls back to the peer.
  return last.empty() || last.size() > 64 ? request.peer : std::string(last);
}

void Router::Dispatch(const HttpRequest& request, const HttpServer::Responder& respond) const
{
  const std::string path = FoldSlashes(request.path);
  const bool isGet = request.method == "GET" || request.method == "HEAD";
  const auto route = routes_.find(path);
  if (route == routes_.end()) {
    if (isGet) {
      // Prefixes are tried in sorted order and the first match wins, so "/a" is reached before
      // "/a/b". An exact route comes before them all, even when it then refuses the method.
      for (const auto& [prefix, handler] : prefixes_) {
        if (path.starts_with(prefix)) {
          respond(handler(path, request));
          return;
        }
      }
    }
    ServerLog::Info(request.method + " " + path + ": no such page");
    respond(Reply(404, Refusal(static_cast<int>(ErrorCode::kUnknownPage), "This page does not exist.")));
    return;
  }
  const int wanted = isGet ? kGet : kPost;
  // Methods are bits: kGetOrPost (3) & kPost (2) is 2 and passes, while kGet (1) & kPost (2) is 0
  // and is refused with 405. HEAD counts as a GET.
  if ((route->second.methods & wanted) == 0) {
    respond(TransportRefusal(405));
    return;
  }
  const Request parsed{request.method, path, FormOf(request), ClientAddress(request)};
  // The route's header fields are worked out when the reply leaves, from whichever thread
  // finishes it (a deferred login answers from the hashing pool).
  const HttpServer::Responder respondWithHeaders = [this, respond](HttpResponse response) {
    for (const auto& [name, value] : replyHeaders_) {
      response.headers.emplace_back(name, value());
    }
    respond(std::move(response));
  };
  if (route->second.deferred) {
    const DeferredReply reply(request.method, path, respondWithHeaders);
    try {
      route->second.deferred(parsed, reply);
    } catch (...) {
      // A refusal before the work was handed on (a malformed field): answered at once.
      const std::exception_ptr failure = std::current_exception();
      reply.Answer([failure]() -> nlohmann::json { std::rethrow_exception(failure); });
    }
    return;
  }
  respondWithHeaders(Run(request.method, path, [&] { return route->second.handler(parsed); }));
}

HttpResponse Router::Run(const std::string& method, const std::string& path,
                         const std::function<nlohmann::json()>& work, const nlohmann::json& refusalMembers)
{
  // The order of the handlers matters: RequestError is itself a std::exception, so the general
  // handler has to come last or refusals would be logged as errors and lose their own code. The
  // player sees PlayerMessage, while what(), with the detail, goes to the log.
  try {
    const nlohmann::json reply = work();
    ServerLog::Info(method + " " + path + ": ok");
    return Reply(200, reply);
  } catch (const RequestError& refusal) {
    ServerLog::Info(method + " " + path + ": refused with " + std::to_string(static_cast<int>(refusal.Code())) +
                    " (" + refusal.what() + ")");
    return Reply(200, Refusal(static_cast<int>(refusal.Code()), refusal.PlayerMessage(), refusalMembers));
  } catch (const UnstorableValueError& failure) {
    // A field the store cannot keep as text (a NUL byte, or no UTF-8 for PostgreSQL).
    ServerLog::Info(method + " " + path + ": refused with " + std::to_string(static_cast<int>(ErrorCode::kBadField)) +
                    " (" + failure.what() + ")");
    return Reply(200, Refusal(static_cast<int>(ErrorCode::kBadField), "The request was incomplete. Please try again.",
                              refusalMembers));
  } catch (const std::exception& failure) {
    // The reply holds a fixed message, so the failure's text stays in the log.
    ServerLog::Error(method + " " + path + " failed: " + failure.what());
    return Reply(200, Refusal(static_cast<int>(ErrorCode::kInternal), kInternalMessage, refusalMembers));
  }
}

HttpResponse Router::TransportRefusal(int status)
{
  // These replies keep their HTTP status, unlike the refusals from Run, which go out as 200.
  switch (status) {
    case 503:
      return Reply(status, Refusal(static_cast<int>(ErrorCode::kBusy), "The server is busy. Please try again."));
    case 413:
      return Reply(status, Refusal(static_cast<int>(ErrorCode::kBadField), "The request was too large."));
    case 405:
      return Reply(status, Refusal(static_cast<int>(ErrorCode::kUnknownPage), "This page does not exist."));
    case 500:
      return Reply(status, Refusal(static_cast<int>(ErrorCode::kInternal), kInternalMessage));
    default:
      return Reply(status, Refusal(static_cast<int>(ErrorCode::kBadField),
                                   "The request was incomplete. Please try again."));
  }
}

std::string Router::FoldSlashes(std::string_view path)
{
  std::string folded;
  folded.reserve(path.size());
  for (const char c : path) {
    // "//sdk///Login.php" becomes "/sdk/Login.php". A final slash is kept, so "/sdk/" and "/sdk"
    // remain different paths.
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

nlohmann::json Router::Refusal(int code, std::string_view message, const nlohmann::json& members)
{
  nlohmann::json refusal = members;
  // The code and message are set after the copy, so they win over members of the same name. A null
  // members value turns into an object at the first assignment.
  refusal["errCode"] = code;
  refusal["errMsg"] = message;
  return refusal;
}

HttpResponse Router::Reply(int status, const nlohmann::json& body)
{
  HttpResponse response;
  response.status = status;
  response.body = ToText(body);
  return response;
}

}  // namespace server
