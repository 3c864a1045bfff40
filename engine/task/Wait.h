#pragma once
// The waits a task can await. Each only registers the task's resume with the scheduler
// of the running engine; the scheduler resumes it at the task step of a later frame.
//
//   co_await engine::NextFrame();
//   co_await engine::WaitSeconds(0.3f);        // engine time
//   co_await engine::WaitRealSeconds(5);       // real time, unaffected by time scale
//   co_await engine::WaitUntil([&] { return ready; });
#include <coroutine>
#include <functional>

namespace engine {

struct TaskWait {
  enum class Kind { NextFrame, EngineTime, RealTime, Condition };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;
};

// Parks the running task on `wait`; defined by the scheduler.
void ParkRunningTask(std::coroutine_handle<> handle, TaskWait wait);

struct WaitAwaiter {
  TaskWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { ParkRunningTask(handle, std::move(wait)); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {{TaskWait::Kind::NextFrame, 0, {}}}; }
inline WaitAwaiter WaitSeconds(double seconds) { return {{TaskWait::Kind::EngineTime, seconds, {}}}; }
inline WaitAwaiter WaitRealSeconds(double seconds) { return {{TaskWait::Kind::RealTime, seconds, {}}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition)
{
  return {{TaskWait::Kind::Condition, 0, std::move(condition)}};
}

}  // namespace engine
