/*
 * Forwards a component's requests to the current engine: enable changes go to the scene manager,
 * coroutines to the task scheduler and timed calls to the invoke scheduler, each with the
 * component itself passed as owner. Calls by name use the class's own method table instead. The
 * services are reached through Engine::Require(), so these calls throw EngineError when no engine
 * is current.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/InvokeScheduler.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

Component::Component() = default;

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

// The null test must stay ahead of activeInHierarchy(): there is no game object until
// GameObject::Attach sets one.
bool Component::isActiveAndEnabled() const
{
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() && !removed_;
}

void Component::SetEnabled(bool value)
{
  if (enabled_ == value) {
    return;
  }
  // Stored before Activate or Deactivate runs, so isActiveAndEnabled() already sees the new flag.
  // With no object yet, storing it is all that happens.
  enabled_ = value;
  if (gameObject_ == nullptr) {
    return;
  }
  SceneManager& scenes = Engine::Require().Scenes();
  scenes.NoteWorldChange();
  if (value) {
    scenes.Activate(*this);
  } else {
    scenes.Deactivate(*this);
  }
}

void Component::StartCoroutine(Task task, std::string name)
{
  Engine::Require().Tasks().Start(*this, std::move(task), std::move(name));
}

void Component::StopCoroutine(std::string_view name) { Engine::Require().Tasks().Stop(*this, name); }

void Component::StopAllCoroutines() { Engine::Require().Tasks().Stop(*this); }

void Component::Invoke(std::string_view method, float seconds)
{
  Engine::Require().Invokes().Add(*this, method, seconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate)
{
  Engine::Require().Invokes().Add(*this, method, seconds, repeatRate);
}

void Component::CancelInvoke() { Engine::Require().Invokes().Cancel(*this); }

void Component::CancelInvoke(std::string_view method) { Engine::Require().Invokes().Cancel(*this, method); }

bool Component::IsInvoking(std::string_view method) const
{
  return Engine::Require().Invokes().IsInvoking(*this, method);
}

bool Component::CallMethod(std::string_view method)
{
  const MethodTable::Plain* call = Methods().FindPlain(method);
  if (call == nullptr) {
    return false;
  }
  (*call)(*this);
  return true;
}

bool Component::CallMethod(std::string_view method, const std::string& text)
{
  const MethodTable::WithText* call = Methods().FindWithText(method);
  if (call == nullptr) {
    return false;
  }
  (*call)(*this, text);
  return true;
}

const MethodTable& Component::Methods() const
{
  // One shared table, so the returned reference stays valid for classes that do not override
  // Methods().
  static const MethodTable empty;
  return empty;
}

void Component::Bind(Binder& /*binder*/) {}

}  // namespace engine
