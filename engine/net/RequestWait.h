#pragma once
// Lets a task wait for a request of the running engine's HTTP client:
//
//   auto request = engine::WebRequest::Get(url);
//   co_await engine::Send(request);       // started, and done when the task goes on
//   if (!request->Error().empty()) { ... }
//
// The request completes at the frame pump, so the task resumes in the frame in which the
// transfer was handed over.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"
#include "engine/task/Wait.h"

namespace engine {

inline WaitAwaiter Send(const std::shared_ptr<WebRequest>& request)
{
  Engine::Require().Http().Start(request);
  return WaitUntil([request] { return request->IsDone(); });
}

inline WaitAwaiter WaitFor(std::shared_ptr<WebRequest> request)
{
  return WaitUntil([request = std::move(request)] { return request->IsDone(); });
}

}  // namespace engine
