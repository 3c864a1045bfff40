/*
 * Runs posted tasks on worker threads that share one deque and two end flags, all guarded by one
 * mutex. Post appends a task and wakes a thread; Run takes from the front and calls the task with
 * the lock released. Stop and Finish differ in the flag they set and in clearing the queue, then
 * both end in Join.
 */
#include "server/http/WorkerPool.h"

#include <exception>

#include "server/ServerLog.h"

namespace server {

WorkerPool::WorkerPool(std::string name, std::size_t threads, std::size_t queueLimit)
    : name_(std::move(name)), queueLimit_(queueLimit)
{
  // A count of 0 still starts one thread, so accepted tasks have something to run them.
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    threads_.emplace_back([this] { Run(); });
  }
}

WorkerPool::~WorkerPool()
{
  Stop();
}

bool WorkerPool::Post(std::function<void()> task)
{
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || finishing_ || queue_.size() >= queueLimit_) {
      return false;
    }
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
  return true;
}

std::size_t WorkerPool::Queued()
{
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void WorkerPool::Stop()
{
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  Join();
}

void WorkerPool::Finish()
{
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  Join();
}

void WorkerPool::Join()
{
  // Wakes all sleepers: a thread left waiting would never see the flag, and its join would hang.
  ready_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) {
      thread.join();
    }
  }
  threads_.clear();
}

void WorkerPool::Run()
{
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || finishing_ || !queue_.empty(); });
      // While finishing, a thread leaves only once the queue is empty; stopping_ makes it leave at
      // once.
      if (stopping_ || queue_.empty()) {
        return;
      }
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // An exception that left the thread's function would terminate the process.
    try {
      task();
    } catch (const std::exception& failure) {
      ServerLog::Error(name_ + ": a task failed: " + failure.what());
    }
  }
}

}  // namespace server
