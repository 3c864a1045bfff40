#pragma once
// Timed calls by method name: Invoke("AskVersion", 3) calls the component's method of
// that name after three engine seconds. Calls are made at the task step of the frame in
// which they fall due, in due order; a call whose component is gone is dropped, and a
// failing call is logged without stopping the others. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Object.h"

namespace engine {

class Component;

class InvokeScheduler {
public:
  explicit InvokeScheduler(const FrameTime& time) : time_(time) {}

  void Add(Component& owner, std::string_view method, double delay, double repeatRate);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner, std::string_view method) const;
  void Tick();
  std::size_t Count() const { return calls_.size(); }

private:
  struct Call {
    std::uint64_t id;
    std::shared_ptr<LifeToken> owner;
    Component* ownerComponent;
    std::string method;
    double due;
    double repeatRate;
  };

  const FrameTime& time_;
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
