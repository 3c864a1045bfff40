#pragma once
// Showing and hiding the parts of a screen that its template may lack: a reference that reads
// as none (not bound, or its object gone) is left alone. Main thread only.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Shown {
public:
  static void Set(const engine::Ref<engine::GameObject>& object, bool value)
  {
    if (engine::GameObject* target = object.Get()) {
      target->SetActive(value);
    }
  }
};
