/*
 * Keeps one heap entry per started coroutine and resumes it from Tick when its wait is over. A
 * coroutine that awaits one of the waits reaches ParkRunningTask, which finds the scheduler
 * through a file-wide pointer and stores the handle and the wait in the running entry. Stopping,
 * finishing or losing the owner only marks an entry as cancelled. Compact destroys the marked ones
 * at the end of a tick, or at once when neither a tick nor a task is running.
 */
#include "engine/task/TaskScheduler.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {
// Set by Resume while a coroutine runs, so that a wait, which is given no scheduler, can find the
// one driving it.
TaskScheduler* parkingScheduler = nullptr;
}

struct TaskScheduler::Entry {
  // Shared, so that Tick can still ask the token after the component is gone; a null target means
  // a dead owner.
  std::shared_ptr<LifeToken> owner;
  // Only compared by address, never dereferenced, as the component may no longer exist.
  const Component* ownerComponent = nullptr;
  std::string name;
  // The outermost coroutine, whose end ends the entry. The leaf is the handle to resume next: Park
  // sets it to whichever coroutine waited last.
  Task root;
  std::coroutine_handle<> leaf;
  TaskWait wait;
  double due = 0;
  std::uint64_t parkedFrame = 0;
  bool cancelled = false;
};

void ParkRunningTask(std::coroutine_handle<> handle, TaskWait wait)
{
  if (parkingScheduler == nullptr) {
    throw EngineError("a task waited outside of the task scheduler");
  }
  parkingScheduler->Park(handle, std::move(wait));
}

TaskScheduler::TaskScheduler(const FrameTime& time) : time_(time) {}

TaskScheduler::~TaskScheduler() = default;

void TaskScheduler::Start(Component& owner, Task task, std::string name)
{
  if (!task.Valid()) {
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->owner = owner.Life();
  entry->ownerComponent = &owner;
  entry->name = std::move(name);
  // Taken before the task is moved into the entry on the next line.
  entry->leaf = task.handle_;
  entry->root = std::move(task);
  // The entry lives on the heap, so this reference survives the vector growing when the task
  // starts others.
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  Resume(started);
  // Inside a tick or a running task the clean-up is left to the outer call: compacting here would
  // shift the indexes Tick is walking.
  if (ticking_ == 0 && running_ == nullptr) {
    Compact();
  }
}

void TaskScheduler::Stop(const Component& owner)
{
  for (auto& entry : entries_) {
    if (entry->ownerComponent == &owner) {
      // Only marked, since a task may stop its own owner's tasks and its frame must not be
      // destroyed while it executes.
      entry->cancelled = true;
    }
  }
  if (ticking_ == 0 && running_ == nullptr) {
    Compact();
  }
}

void TaskScheduler::Stop(const Component& owner, std::string_view name)
{
  for (auto& entry : entries_) {
    if (entry->ownerComponent == &owner && entry->name == name) {
      entry->cancelled = true;
    }
  }
  if (ticking_ == 0 && running_ == nullptr) {
    Compact();
  }
}

void TaskScheduler::Park(std::coroutine_handle<> handle, TaskWait wait)
{
  if (running_ == nullptr) {
    throw EngineError("a task waited outside of the task scheduler");
  }
  running_->leaf = handle;
  running_->parkedFrame = time_.frameCount;
  switch (wait.kind) {
    // Seconds become a fixed point in time: a wait of 0.5 parked at time 12 is due at 12.5.
    case TaskWait::Kind::EngineTime: running_->due = time_.time + wait.seconds; break;
    case TaskWait::Kind::RealTime: running_->due = time_.realTime + wait.seconds; break;
    default: break;
  }
  running_->wait = std::move(wait);
}

bool TaskScheduler::Ready(const Entry& entry) const
{
  switch (entry.wait.kind) {
    // Strictly later, so a task parked in frame 7 is not ready before frame 8.
    case TaskWait::Kind::NextFrame: return time_.frameCount > entry.parkedFrame;
    // A wait of 0 seconds is already due, so it ends at the next visit by Tick, which may be in
    // the same frame.
    case TaskWait::Kind::EngineTime: return time_.time >= entry.due;
    case TaskWait::Kind::RealTime: return time_.realTime >= entry.due;
    // An empty condition counts as met; calling an empty std::function would throw.
    case TaskWait::Kind::Condition: return !entry.wait.condition || entry.wait.condition();
  }
  return true;
}

void TaskScheduler::Resume(Entry& entry)
{
  // Saved and restored because a running task may call Start, which resumes another task inside
  // this one.
  Entry* outerRunning = running_;
  TaskScheduler* outerScheduler = parkingScheduler;
  running_ = &entry;
  parkingScheduler = this;
  entry.leaf.resume();
  running_ = outerRunning;
  parkingScheduler = outerScheduler;

  if (!entry.root.Done()) {
    return;
  }
  entry.cancelled = true;
  // A task's error ends here in the log, so the other tasks of the tick still get their turn.
  if (auto error = entry.root.handle_.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      base::Log::Error("task " + (entry.name.empty() ? std::string("(unnamed)") : entry.name) + " failed: " + e.what());
    } catch (...) {
      base::Log::Error("task " + entry.name + " failed with a value that is not an exception");
    }
  }
}

void TaskScheduler::Tick()
{
  ++ticking_;
  // Tasks started during this tick are appended; they ran already up to their first wait.
  const std::size_t count = entries_.size();
  // Walked by index, because a resumed task may start others and a growing vector would invalidate
  // iterators.
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    // Checked right before each entry's turn, so a task stopped by an earlier one in this tick is
    // not resumed.
    if (entry.cancelled || entry.owner->target == nullptr) {
      entry.cancelled = true;
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(entry);
    } catch (const std::exception& e) {
      base::Log::Error("the wait condition of task " + entry.name + " failed: " + e.what());
      entry.cancelled = true;
      continue;
    }
    if (ready) {
      Resume(entry);
    }
  }
  --ticking_;
  Compact();
}

void TaskScheduler::Compact()
{
  if (std::none_of(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& entry) { return entry->cancelled; })) {
    return;
  }
  // Destroying a frame may run destructors that stop other tasks; move the dead entries
  // out first so the vector is not changed under the loop.
  std::vector<std::unique_ptr<Entry>> dead;
  // Stable, so the remaining tasks keep being resumed in the order they were started.
  auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const std::unique_ptr<Entry>& entry) { return !entry->cancelled; });
  std::move(keep, entries_.end(), std::back_inserter(dead));
  entries_.erase(keep, entries_.end());
  dead.clear();
}

std::size_t TaskScheduler::Count() const
{
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const auto& entry) { return !entry->cancelled; }));
}

std::size_t TaskScheduler::CountOf(const Component& owner) const
{
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return !entry->cancelled && entry->ownerComponent == &owner;
  }));
}

}  // namespace engine
