#pragma once
// Runs the tasks of every component: resumes each parked task once its wait is over, at
// the task step of the frame. Owns the coroutine frames; a task whose owner is stopped,
// disabled or destroyed is destroyed without being resumed again. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

namespace engine {

class Component;

class TaskScheduler {
public:
  explicit TaskScheduler(const FrameTime& time);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the task at once up to its first wait.
  void Start(Component& owner, Task task, std::string name);
  void Stop(const Component& owner);
  void Stop(const Component& owner, std::string_view name);
  void Tick();
  std::size_t Count() const;
  std::size_t CountOf(const Component& owner) const;

  // Called by the waits: parks the task that is running now.
  void Park(std::coroutine_handle<> handle, TaskWait wait);

private:
  struct Entry;
  bool Ready(const Entry& entry) const;
  void Resume(Entry& entry);
  void Compact();

  const FrameTime& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* running_ = nullptr;
  int ticking_ = 0;
};

}  // namespace engine
