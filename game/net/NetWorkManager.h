#pragma once
// The one request channel to the game server. SendHttp posts a form and starts a reply
// task; the task raises EVENT_HTTPRECEIVE (-10004) on this manager's table with the reply
// body as the one element of the argument array, or with no array at all (none) when the
// transfer failed (no connection, HTTP status 400 and above, unreachable host).
//
// Each reply goes to the handlers of its own request only, so requests may overlap (the
// travel poll beside a purchase). A requester registers its handler for EVENT_HTTPRECEIVE
// just before SendHttp and removes it first thing in the handler (HttpReply reads the body
// safely). Binding: the -10004 registrations made since the previous SendHttp, in the same
// frame as this one, belong to this request; adding a handler that is registered already
// renews it, so it moves to the next request. A registration removed and made again (a
// handler that retries from inside its own call) is a new one, bound to the next request.
// A registration from an earlier frame that no SendHttp followed is bound to no request
// (logged once): it would otherwise catch some later request's reply. DisConnect
// (ClearEvent) drops every binding: a reply still in flight then reaches nobody, and the
// restored saved registrations wait for a request of their own. A direct DoEvent of -10004
// still reaches every registered handler.
//
// Log: with Debuger::EnableLog on, two lines per request and one per reply; the values
// of "pwd", "accessToken" and "session" (and of any field the game log treats as secret)
// show as "***", and the bodies of the log-in replies as "***"; the values of those three
// fields also become secrets of the process log, so no later line shows them either. A
// failed request writes its error line whatever the switch says.
//
// Every reply that carries the server's time (ServerClock) sets the game clock's offsets to
// it before its handlers run.
//
// Requests need the engine's HTTP client (engine::Engine::SetHttp); without it SendHttp
// throws EngineError, and the registrations it took belong to that request, which never
// answers. The channel adds no time-out of its own. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/task/Task.h"
#include "game/core/ManagerBase.h"

namespace engine {
class WebRequest;
}

class NetWorkManager : public ManagerBase<NetWorkManager> {
public:
  static constexpr int EVENT_HTTPRECEIVE = -10004;
  // Disconnect reasons: a log-out path, the wait panel's time-out.
  static constexpr std::uint8_t kDisconnectLogout = 0;
  static constexpr std::uint8_t kDisconnectTimeOut = 1;
  static constexpr std::string_view kLogMask = "***";

  // Form fields in the order they were added.
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  // Applies the build's built-in addresses to NetData.
  void Init() override;

  // Posts `parameters` as a form to `url` and returns at once; the reply comes as
  // EVENT_HTTPRECEIVE. An empty list posts an empty form.
  void SendHttp(const std::string& url, const Parameters& parameters = {});

  // Ends the network session: drops every pending reply handler (the saved registrations
  // come back), clears NetData::Connected and closes the wait panel (ConnectPanel) if it
  // is shown. A reply still in flight then reaches no handler.
  void DisConnect(std::uint8_t type = kDisconnectLogout);

  // The two request lines SendHttp logs, secrets masked.
  static std::string RequestLine(const std::string& url, const Parameters& parameters);
  static std::string QueryLine(const std::string& url, const Parameters& parameters);
  // True for the log-in endpoints, whose reply bodies are never logged.
  static bool IsLoginUrl(std::string_view url);

private:
  // The registrations of one request: serials after `after`, up to `upTo`.
  struct ReplyBinding {
    std::uint64_t after = 0;
    std::uint64_t upTo = 0;
    bool Holds(const Registration& r) const { return r.serial > after && r.serial <= upTo; }
  };

  // Binds the registrations made since the previous request to the next one.
  ReplyBinding BindPendingHandlers();
  engine::Task ReceiveHttp(std::shared_ptr<engine::WebRequest> request, ReplyBinding binding);

  std::uint64_t boundUpTo_ = 0;
};
