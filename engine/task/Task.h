#pragma once
// A coroutine that runs across frames. A task is started by a component
// (Component::StartCoroutine) and belongs to it: when the component stops its tasks, is
// disabled or destroyed, the coroutine frame is destroyed and never resumed again.
//
// Inside a task, `co_await` one of the waits of Wait.h, or another Task (which then runs
// as part of this one; its failure rethrows here). A failure that escapes the outermost
// task is logged and ends only that task.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Task {
public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept
    {
      struct Resumer {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept
        {
          auto next = done.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resumer{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept
  {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Awaiting a task runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept
  {
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const
  {
    if (handle_ && handle_.promise().error) {
      std::rethrow_exception(handle_.promise().error);
    }
  }

private:
  friend class TaskScheduler;
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Destroy()
  {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }

  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
