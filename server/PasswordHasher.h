#pragma once
// The pool that password hashing runs on, apart from the request workers: each Argon2id
// hash takes 64 MiB and tens of milliseconds, so a burst of logins must neither take the
// workers nor the machine's memory. A login's remaining work (hash, check, then its short
// database work) runs on one of `threads` threads; at most `queueLimit` wait. A full queue
// is answered "busy" at once, and a login that waited longer than `maxWait` (its client
// would have given up) is answered "busy" without being hashed. During a burst each thread
// hashes in one region it keeps (HashMemory), given back once the queue is empty.
// Thread-safe.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

#include <nlohmann/json.hpp>

#include "server/DeferredReply.h"
#include "server/http/WorkerPool.h"

namespace server {

class PasswordHasher {
public:
  PasswordHasher(std::size_t threads, std::size_t queueLimit, std::chrono::milliseconds maxWait);

  void Run(const DeferredReply& reply, std::function<nlohmann::json()> work);
  // Answers the logins still queued "busy" (unhashed: the client tries again, through a
  // load balancer at another process) and ends the threads after the running hashes.
  void Stop();

  // A few threads: memory, not cores, is what bounds them.
  static std::size_t DefaultThreads();

private:
  std::chrono::milliseconds maxWait_;
  std::atomic<bool> stopping_{false};
  WorkerPool pool_;
};

}  // namespace server
