#pragma once
// Showing and hiding the parts of a screen that its template may lack: a reference that reads
// as none (not bound, or its object gone) is left alone. The reference is to the part's object
// or to a component on it. Main thread only.
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Shown {
public:
  template <class T>
  static void Set(const engine::Ref<T>& object, bool value)
  {
    if (T* target = object.Get()) {
      if constexpr (std::is_same_v<T, engine::GameObject>) {
        target->SetActive(value);
      } else {
        target->gameObject().SetActive(value);
      }
    }
  }
};
