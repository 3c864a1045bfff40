#pragma once
// Behaviour attached to a game object. The engine calls the notifications in this
// order: Awake once when the object is first active, OnEnable, Start before the first
// Update, then Update / LateUpdate / OnGUI every frame while active and enabled,
// OnDisable, OnDestroy. An exception escaping a notification is logged with its text and
// ends only that notification.
//
// Tasks started with StartCoroutine and timed calls made with Invoke belong to the
// component: they end when it is disabled, stops them or is destroyed.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"

namespace engine {

class Binder;
class GameObject;
class Task;
class Transform;
struct SceneEvent;

class Component : public Object {
public:
  Component();
  ~Component() override;

  // The per-frame notifications the frame loop calls on a component: only those its class
  // implements. AddComponent<T> and the registry's factories work them out from the class; a
  // component added in any other way is called for all three. NOTE: an override that only
  // calls the base version still counts as implemented.
  enum FrameCall : unsigned { kCallsUpdate = 1, kCallsLateUpdate = 2, kCallsOnGUI = 4, kCallsAll = 7 };
  template <class T>
  static constexpr unsigned FrameCallsOf();
  unsigned FrameCalls() const { return frameCalls_; }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Tasks. The task runs at once up to its first wait.
  void StartCoroutine(Task task, std::string name = {});
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // Timed calls of methods of this class's table, in engine seconds.
  void Invoke(std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // Calls a method of the table by name; false when the class has no such method.
  bool CallMethod(std::string_view method);
  bool CallMethod(std::string_view method, const std::string& text);

  // The named methods of the concrete class (empty unless a class provides one).
  virtual const MethodTable& Methods() const;
  // Template properties and references of the concrete class.
  virtual void Bind(Binder& binder);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnSceneLoaded(const SceneEvent& /*event*/) {}

private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;
  friend class ComponentRegistry;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool notifiedEnabled_ = false;
  bool removed_ = false;
  unsigned frameCalls_ = kCallsAll;
};

// A class implements a notification when it (or a class between it and Component) declares its
// own version: taking the address then names that class, not Component. One that T hides from
// view (private) counts as implemented.
template <class T>
constexpr unsigned Component::FrameCallsOf()
{
  unsigned calls = 0;
  if constexpr (requires { &T::Update; }) {
    calls |= std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0u : kCallsUpdate;
  } else {
    calls |= kCallsUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    calls |= std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0u : kCallsLateUpdate;
  } else {
    calls |= kCallsLateUpdate;
  }
  if constexpr (requires { &T::OnGUI; }) {
    calls |= std::is_same_v<decltype(&T::OnGUI), void (Component::*)()> ? 0u : kCallsOnGUI;
  } else {
    calls |= kCallsOnGUI;
  }
  return calls;
}

}  // namespace engine
