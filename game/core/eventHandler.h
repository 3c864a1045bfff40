#pragma once
// A handler of an event: a member function bound to its target object, called with the
// event's argument array. Two handlers are equal when they have the same target and the
// same member function, so callers can build a fresh handler for every AddEvent and
// RemoveEvent. The target is told apart by its life token, not its address: an object
// made where a destroyed one stood is another target, so a registration left behind by
// the dead one never stands for it. A handler whose target has been destroyed reads as
// having no target, and the dispatcher drops it without a call, as it does a handler
// bound to a free function.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

// The argument array of an event: absent (none) or a list of untyped values.
using EventArgs = std::optional<std::vector<std::any>>;

class eventHandler {
public:
  template <class T>
  static eventHandler Bind(T* target, void (T::*method)(const EventArgs&))
  {
    eventHandler handler;
    handler.life_ = target->Life();
    handler.methodType_ = std::type_index(typeid(method));
    static_assert(sizeof(method) <= sizeof(handler.methodBytes_));
    std::memcpy(handler.methodBytes_.data(), &method, sizeof(method));
    handler.call_ = [target, method](const EventArgs& args) { (target->*method)(args); };
    return handler;
  }
  // A handler without a target object.
  static eventHandler Free(void (*function)(const EventArgs&));

  bool HasTarget() const { return life_ && life_->target != nullptr; }
  void operator()(const EventArgs& args) const { call_(args); }

  friend bool operator==(const eventHandler& a, const eventHandler& b);

private:
  eventHandler() : methodType_(typeid(void)) {}

  // Kept by the handler, so a dead target's token cannot be reused by a new object.
  std::shared_ptr<engine::LifeToken> life_;
  std::type_index methodType_;
  std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
  std::function<void(const EventArgs&)> call_;
};
