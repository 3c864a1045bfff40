#include "server/PasswordHasher.h"

#include <algorithm>
#include <thread>

#include "server/HashMemory.h"

namespace server {

namespace {

constexpr const char* kBusyMessage = "The server is busy. Please try again.";

}  // namespace

PasswordHasher::PasswordHasher(std::size_t threads, std::size_t queueLimit, std::chrono::milliseconds maxWait)
    : maxWait_(maxWait), pool_("password hashing", threads == 0 ? DefaultThreads() : threads, queueLimit)
{
}

std::size_t PasswordHasher::DefaultThreads()
{
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 3);
}

void PasswordHasher::Stop()
{
  stopping_ = true;
  pool_.Finish();
}

void PasswordHasher::Run(const DeferredReply& reply, std::function<nlohmann::json()> work)
{
  const auto queued = std::chrono::steady_clock::now();
  const bool accepted = pool_.Post([this, reply, queued, work = std::move(work)] {
    // While logins queue up, each thread hashes in the same memory again; once none waits,
    // the memory goes back, so that an idle server holds no 64 MiB regions.
    HashMemory::Keep();
    if (stopping_) {
      reply.Refuse(ErrorCode::kBusy, kBusyMessage, "the server is stopping");
    } else if (std::chrono::steady_clock::now() - queued > maxWait_) {
      reply.Refuse(ErrorCode::kBusy, kBusyMessage, "waited too long for password hashing");
    } else {
      reply.Answer(work);
    }
    if (pool_.Queued() == 0) {
      HashMemory::Release();
    }
  });
  if (!accepted) {
    reply.Refuse(ErrorCode::kBusy, kBusyMessage, "password hashing queue full");
  }
}

}  // namespace server
