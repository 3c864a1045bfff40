#pragma once
// The single instance of a manager class, created on first use as a component of the
// root object GameControl and listed in GameControl::managerList. Before the root
// object exists, instance() answers none and creates nothing. A manager lives as long
// as its component: once that is destroyed, the next instance() creates a fresh one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameControl.h"
#include "game/core/ManagerInterface.h"

template <class T>
class ManagerBase : public engine::Component, public EventDispatcher, public ManagerInterface {
public:
  static T* instance()
  {
    if (!_instance && GameControl::instance) {
      // Stored before it is attached, so a manager that asks for itself while it awakes
      // finds itself instead of creating a second one.
      auto created = std::make_unique<T>();
      _instance = created.get();
      GameControl::managerList.emplace_back(created.get());
      GameControl::instance->gameObject().AddComponent(std::move(created));
    }
    return _instance.Get();
  }

  void Init() override {}
  void ClearEvent() override { EventDispatcher::ClearEvent(); }

protected:
  static inline engine::Ref<T> _instance;
};
