/*
 * Keeps a list of named calls with the engine time each falls due. Add appends, Cancel removes,
 * and Tick runs what is due, working from copies because a called method may itself change the
 * list.
 */
#include "engine/task/InvokeScheduler.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Guard.h"

namespace engine {

void InvokeScheduler::Add(Component& owner, std::string_view method, double delay, double repeatRate)
{
  if (owner.Methods().FindPlain(method) == nullptr) {
    base::Log::Error("Invoke: no method named " + std::string(method) + " on " + owner.Name());
    return;
  }
  // The due time is absolute: a delay of 3 added at time 10 gives 13. A repeat rate of zero or
  // less means a single call.
  calls_.push_back({nextId_++, owner.Life(), &owner, std::string(method), time_.time + delay, repeatRate});
}

void InvokeScheduler::Cancel(const Component& owner)
{
  std::erase_if(calls_, [&](const Call& call) { return call.ownerComponent == &owner; });
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view method)
{
  std::erase_if(calls_, [&](const Call& call) { return call.ownerComponent == &owner && call.method == method; });
}

bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view method) const
{
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    // Calls of a dead component stay listed until the next Tick, so they are ruled out here.
    return call.ownerComponent == &owner && call.method == method && call.owner->target != nullptr;
  });
}

void InvokeScheduler::Tick()
{
  std::erase_if(calls_, [](const Call& call) { return call.owner->target == nullptr; });
  // Calls may add or cancel calls; work from the ids that are due now.
  std::vector<Call> due;
  for (const Call& call : calls_) {
    if (call.due <= time_.time) {
      due.push_back(call);
    }
  }
  // Stable, so calls due at the same moment run in the order they were added.
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
  for (const Call& call : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == call.id; });
    if (it == calls_.end() || call.owner->target == nullptr) {
      continue;  // cancelled by an earlier call
    }
    if (call.repeatRate > 0) {
      // Counted from the due time, not from now, so repeats do not drift. Each runs at most once
      // per Tick: due at 10 with rate 1, at time 12.5 it runs once and is next due at 11.
      it->due += call.repeatRate;
    } else {
      // Removed before the call, so the method can schedule itself again.
      calls_.erase(it);
    }
    Component* component = call.ownerComponent;
    RunGuarded("timed call " + call.method, [&] { component->CallMethod(call.method); });
  }
}

}  // namespace engine
