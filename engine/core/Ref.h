#pragma once
// A checked handle to an engine object. It reads as none once its target is destroyed;
// using it then throws DestroyedObjectError, and using one that was never set throws
// NullReferenceError. Tasks and callbacks that outlive a frame hold a Ref, never a T*.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/EngineError.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target)
  {
    if (target != nullptr) {
      life_ = target->Life();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get())
  {
  }

  // The target, or nullptr when it was never set or is gone. Never throws.
  T* Get() const { return Alive() ? target_ : nullptr; }
  explicit operator bool() const { return Alive(); }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // Whether this handle was ever set, even if the target has died since.
  bool WasSet() const { return life_ != nullptr; }

  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }

private:
  bool Alive() const { return life_ && life_->target != nullptr; }

  T& Checked() const
  {
    if (!life_) {
      throw NullReferenceError("reference is not set to an object");
    }
    if (life_->target == nullptr) {
      throw DestroyedObjectError("the object of this reference has been destroyed");
    }
    return *target_;
  }

  T* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
