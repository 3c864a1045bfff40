/*
 * Keeps one request's pending reply in a State that all copies of the handle share. Answer, Refuse
 * and the State's destructor must each win Claim before they call the responder, so it runs at
 * most once.
 */
#include "server/DeferredReply.h"

#include <atomic>

#include "server/Router.h"
#include "server/ServerLog.h"

namespace server {

struct DeferredReply::State {
  std::string method;
  std::string path;
  HttpServer::Responder respond;
  std::atomic<bool> answered{false};
  nlohmann::json refusalMembers = nlohmann::json::object();

  // exchange returns the previous value, so of several racing threads just the one that saw false
  // gets true.
  bool Claim() { return !answered.exchange(true); }

  ~State()
  {
    if (Claim()) {
      ServerLog::Error(method + " " + path + ": no answer was made");
      respond(Router::Reply(200, Router::Refusal(static_cast<int>(ErrorCode::kInternal),
                                                 "The server could not handle the request. Please try again later.",
                                                 refusalMembers)));
    }
  }
};

DeferredReply::DeferredReply(std::string method, std::string path, HttpServer::Responder respond)
    : state_(std::make_shared<State>())
{
  state_->method = std::move(method);
  state_->path = std::move(path);
  state_->respond = std::move(respond);
}

void DeferredReply::Answer(const std::function<nlohmann::json()>& work) const
{
  // `work` runs before the claim: its effects happen even if another copy has already replied, and
  // only the response is dropped.
  HttpResponse response = Router::Run(state_->method, state_->path, work, state_->refusalMembers);
  if (state_->Claim()) {
    state_->respond(std::move(response));
  }
}

void DeferredReply::Refuse(ErrorCode code, std::string_view message, std::string_view detail) const
{
  ServerLog::Info(state_->method + " " + state_->path + ": refused with " + std::to_string(static_cast<int>(code)) +
                  " (" + std::string(detail) + ")");
  if (state_->Claim()) {
    state_->respond(Router::Reply(200, Router::Refusal(static_cast<int>(code), message, state_->refusalMembers)));
  }
}

void DeferredReply::AddToRefusals(nlohmann::json members) const
{
  // A member already present under the same name is overwritten. No lock guards this object, which
  // Answer and Refuse read.
  state_->refusalMembers.update(members);
}

}  // namespace server
