#pragma once
// Runs WebRequests on one libcurl multi handle, without a thread of its own: the frame
// loop calls Pump() once per frame and spends its wait for the next frame in Wait(), so
// bytes keep flowing between frames while completions reach the game at one fixed point
// (the frame loop starts its next frame early when a transfer finishes).
// Ownership: owns the multi handle and a reference to every request it runs, until Pump
//   hands the request its result; destroying the client aborts what is still running.
// Failures: transfers fail through WebRequest::Error(); the client throws EngineError only
//   for misuse (bad settings, starting a request twice) or a failing libcurl call. Whether
//   each finished transfer reached its server is tallied per origin (Reachability()).
// Thread: main thread only, except Wakeup(), which any thread may call.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/net/Reachability.h"
#include "engine/net/WebRequest.h"

namespace engine {

struct HttpSettings {
  // Longest wait for a connection (name lookup and TLS included); 0 keeps libcurl's 300 s.
  int connectTimeoutSeconds = 15;
  // A transfer that moves no byte, either way, for this long is ended with an error; the
  // clock starts with the transfer, so it also bounds a server that never answers. 0: never.
  // There is deliberately no limit on the total time: bundles can be large.
  int stallSeconds = 30;
};

class HttpClient {
public:
  explicit HttpClient(HttpSettings settings = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the transfer; it moves on the next Pump or Wait.
  void Start(std::shared_ptr<WebRequest> request);

  // Never blocks: moves bytes, then marks every finished transfer done (the only place where
  // a started request becomes done, apart from Abort and the client's end). Returns how many
  // it marked.
  int Pump();

  // Blocks for `max`, moving bytes whenever a socket is ready, and returns early after
  // Wakeup() and, with kUntilFinished, as soon as a transfer has finished, so the frame loop
  // can hand it over at once instead of at the end of the frame's wait: a chain of
  // downloads is then not paced by the frame rate. Finished transfers wait for the next Pump.
  enum class WaitEnd { kDeadline, kUntilFinished };
  void Wait(std::chrono::milliseconds max, WaitEnd end = WaitEnd::kDeadline);

  // Makes the current or the next Wait return at once.
  void Wakeup();

  // Requests started and not yet marked done.
  std::size_t ActiveCount() const { return active_.size(); }
  // Which servers the finished transfers reached, as of the last Pump.
  const engine::Reachability& Reachability() const { return reachability_; }
  const HttpSettings& Settings() const { return settings_; }

private:
  friend class WebRequest;

  struct MultiDeleter {
    void operator()(void* multi) const;
  };

  // Moves bytes; returns how many transfers are still running.
  int Perform();
  // Whether a finished transfer got an answer of its server (see engine::Reachability).
  static bool Reached(const WebRequest& request);
  // Takes the transfer of `easy` off the multi handle and returns the client's reference.
  std::shared_ptr<WebRequest> Release(void* easy);

  HttpSettings settings_;
  std::unique_ptr<void, MultiDeleter> multi_;
  std::unordered_map<void*, std::shared_ptr<WebRequest>> active_;
  engine::Reachability reachability_;
  std::atomic<bool> wakeRequested_{false};
};

}  // namespace engine
