#pragma once
// A checked handle to a manager, as GameControl::managerList keeps them: it reads as none
// once the manager's component has been destroyed, so the list never hands out a manager
// that is gone (a recreated manager is a new entry). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ManagerInterface.h"

class ManagerHandle {
public:
  // `manager` is both the component and the interface of one manager.
  template <class T>
  explicit ManagerHandle(T* manager) : component_(manager), manager_(manager)
  {
  }

  // The manager, or nullptr once its component is destroyed.
  ManagerInterface* Get() const { return component_ ? manager_ : nullptr; }

private:
  engine::Ref<engine::Component> component_;
  ManagerInterface* manager_;
};
