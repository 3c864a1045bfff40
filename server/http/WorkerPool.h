#pragma once
// A fixed set of threads that run posted tasks in order of arrival, with a bounded queue:
// Post refuses (returns false) at once when the queue is full, so a flood is answered
// "busy" instead of growing without end. Stop ends the threads after the running tasks;
// tasks still queued are dropped. Finish takes no more tasks, runs the queued ones and then
// ends the threads. A task that throws is logged and does not end its thread. Post is safe
// from any thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class WorkerPool {
public:
  WorkerPool(std::string name, std::size_t threads, std::size_t queueLimit);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool Post(std::function<void()> task);
  void Stop();
  void Finish();
  // Tasks posted and not yet begun.
  std::size_t Queued();

private:
  void Run();
  void Join();

  std::string name_;
  std::size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  bool finishing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server
