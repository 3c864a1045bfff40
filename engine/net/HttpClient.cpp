/*
 * Drives HTTP transfers on one libcurl multi handle from the caller's thread. Start adds a
 * request's easy handle to it and keeps the request in active_ under that handle. Wait and Pump
 * both move bytes, but only Pump reads libcurl's completion messages, so a finished transfer stays
 * in active_ until Pump releases it, completes it and records whether its server was reached.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "engine/core/EngineError.h"

namespace engine {

namespace {

// libcurl wants one global set-up per process before any other call; a function-local
// static makes it happen once even if clients are created from several threads (tests).
class CurlGlobal {
public:
  CurlGlobal()
  {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      throw EngineError(std::string("cannot initialise libcurl: ") + curl_easy_strerror(code));
    }
  }
  ~CurlGlobal() { curl_global_cleanup(); }
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// If the constructor throws, the static counts as not initialised and the next client tries again.
void EnsureCurlGlobal() { static const CurlGlobal global; }

void Check(CURLMcode code, const char* what)
{
  if (code != CURLM_OK) {
    throw EngineError(std::string(what) + ": " + curl_multi_strerror(code));
  }
}

}  // namespace

void HttpClient::MultiDeleter::operator()(void* multi) const { curl_multi_cleanup(multi); }

HttpClient::HttpClient(HttpSettings settings) : settings_(settings)
{
  if (settings_.connectTimeoutSeconds < 0 || settings_.stallSeconds < 0) {
    throw EngineError("HTTP time limits cannot be negative");
  }
  EnsureCurlGlobal();
  multi_.reset(curl_multi_init());
  if (!multi_) {
    throw EngineError("cannot create the HTTP multi handle");
  }
}

// Members are destroyed after this body, so multi_ is still valid here, and every easy handle is
// detached before the multi handle is cleaned up. A request may outlive the client through other
// references, so its back pointer is cleared.
HttpClient::~HttpClient()
{
  for (auto& [easy, request] : active_) {
    curl_multi_remove_handle(multi_.get(), easy);
    request->client_ = nullptr;
    request->End(std::string(WebRequest::kAborted));
  }
  active_.clear();
}

void HttpClient::Start(std::shared_ptr<WebRequest> request)
{
  if (!request) {
    throw EngineError("HttpClient::Start without a request");
  }
  void* easy = request->Begin(*this, settings_);
  const CURLMcode code = curl_multi_add_handle(multi_.get(), easy);
  if (code != CURLM_OK) {
    // The request never entered active_, so neither Pump nor the destructor would end it; it is
    // ended here before the throw.
    request->client_ = nullptr;
    request->End(std::string("cannot start the transfer: ") + curl_multi_strerror(code));
    throw EngineError("cannot start the transfer of " + request->Url() + ": " + curl_multi_strerror(code));
  }
  active_.emplace(easy, std::move(request));
}

// For a request with error text, a 404 counts as reached, while a 503 or a status of 0 does not.
// The stall test comes first because a status may have arrived before the bytes stopped.
bool HttpClient::Reached(const WebRequest& request)
{
  if (request.error_.empty()) {
    return true;
  }
  if (request.stalled_) {
    return false;
  }
  const int status = request.responseCode_;
  const bool gatewayWithoutServer = status == 502 || status == 503 || status == 504;
  return status >= 100 && !gatewayWithoutServer;
}

int HttpClient::Pump()
{
  if (active_.empty()) {
    return 0;  // nothing runs: an idle frame need not ask libcurl
  }
  Perform();
  int completed = 0;
  int queued = 0;
  // Drains the queue, so several transfers that finished since the last frame are all delivered in
  // this call.
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    // The message dies with its handle's removal: copy what is needed first.
    void* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    std::shared_ptr<WebRequest> request = Release(easy);
    if (request) {
      request->client_ = nullptr;
      request->Complete(result);
      // Recorded after Complete, so that Reached judges the request in its final state.
      reachability_.Record(request->Url(), Reached(*request), request->Error());
      ++completed;
    }
  }
  return completed;
}

void HttpClient::Wait(std::chrono::milliseconds max, WaitEnd end)
{
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + max;
  while (true) {
    // Rounding up turns a remaining 0.4 ms into 1 ms; rounding down would give zero timeouts and a
    // busy loop until the deadline. A deadline already past is clamped to 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int timeout = static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    // curl_multi_poll sleeps for the timeout even with no transfers, so an idle client can still
    // use Wait as its frame delay.
    Check(curl_multi_poll(multi_.get(), nullptr, 0, timeout, nullptr), "waiting for HTTP transfers");
    // Reads and clears the flag in one step. The flag is what tells a Wakeup from a poll that
    // returned for socket activity.
    if (wakeRequested_.exchange(false)) {
      return;
    }
    const int running = active_.empty() ? 0 : Perform();
    // Tested after the poll and Perform, so even a wait of 0 moves bytes once.
    if (Clock::now() >= deadline) {
      return;
    }
    // Fewer running than held: one has finished and waits for Pump().
    if (end == WaitEnd::kUntilFinished && static_cast<std::size_t>(running) < active_.size()) {
      return;
    }
  }
}

void HttpClient::Wakeup()
{
  // The flag must be set before the poll is woken; the other way round, Wait could wake, find it
  // false and go back to sleep.
  wakeRequested_ = true;
  curl_multi_wakeup(multi_.get());
}

int HttpClient::Perform()
{
  int running = 0;
  Check(curl_multi_perform(multi_.get(), &running), "running HTTP transfers");
  return running;
}

std::shared_ptr<WebRequest> HttpClient::Release(void* easy)
{
  const auto found = active_.find(easy);
  if (found == active_.end()) {
    return nullptr;
  }
  // Detached while the map still holds its reference, since dropping the last one could end the
  // request that the easy handle belongs to.
  curl_multi_remove_handle(multi_.get(), easy);
  std::shared_ptr<WebRequest> request = std::move(found->second);
  active_.erase(found);
  return request;
}

}  // namespace engine
