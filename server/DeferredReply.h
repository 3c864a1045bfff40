#pragma once
// The answer to a request that is finished later, on another thread (a login waits for the
// password hashing pool). Copies share one answer: the first Answer or Refuse sends it, the
// rest do nothing; when the last copy goes without an answer, the request is answered as an
// internal failure, so that no client waits for a reply that never comes. Thread-safe.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/ErrorCode.h"
#include "server/http/HttpServer.h"

namespace server {

class DeferredReply {
public:
  DeferredReply(std::string method, std::string path, HttpServer::Responder respond);

  // Runs `work` here and answers with its reply, or with the refusal it throws (the
  // router's rules: RequestError → its errCode and message, anything else kInternal).
  void Answer(const std::function<nlohmann::json()>& work) const;
  void Refuse(ErrorCode code, std::string_view message, std::string_view detail) const;
  // Members every refusal of this request carries beside errCode and errMsg, for a reply
  // form whose client reads another member (the register reply's "id"). Before the request
  // is handed on to another thread.
  void AddToRefusals(nlohmann::json members) const;

private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace server
