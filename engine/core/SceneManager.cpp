/*
 * Owns the root objects and drives components through awake, enable, disable and destroy. New
 * components either activate at once or wait in a queue until the outermost construction scope
 * closes. Scene loads and deferred destructions are queued too, and each of these queues is
 * swapped out before it is walked, because the callbacks it sets off may add to it. Destruction
 * notifies a whole subtree while it is still allocated, then frees it by dropping the owning
 * pointer. Removed components leave null gaps in the frame lists, which FlushDestroyed closes at
 * its end.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/TypeName.h"
#include "engine/task/InvokeScheduler.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

namespace {

std::string Describe(const Component& component, std::string_view notification)
{
  return component.gameObject().Name() + "." + TypeName(typeid(component)) + "." + std::string(notification);
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager()
{
  // Tear the world down with the usual notifications, so components can let go of what
  // they hold; nothing is resumed afterwards.
  while (!roots_.empty()) {
    DestroyNow(*roots_.back());
  }
}

void SceneManager::Register(std::string name, Factory factory)
{
  auto it = std::find_if(factories_.begin(), factories_.end(), [&](const auto& f) { return f.first == name; });
  if (it != factories_.end()) {
    it->second = std::move(factory);
    return;
  }
  factories_.emplace_back(std::move(name), std::move(factory));
}

bool SceneManager::IsRegistered(std::string_view name) const
{
  return std::any_of(factories_.begin(), factories_.end(), [&](const auto& f) { return f.first == name; });
}

void SceneManager::LoadScene(std::string name, LoadSceneMode mode) { pendingLoads_.push_back({std::move(name), mode}); }

void SceneManager::ProcessLoads()
{
  while (!pendingLoads_.empty()) {
    // A load requested while these run lands in the emptied queue and is handled by the next turn
    // of the loop, within the same call.
    std::vector<PendingLoad> loads;
    loads.swap(pendingLoads_);
    for (const PendingLoad& load : loads) {
      Load(load);
    }
  }
}

bool SceneManager::IsLoaded(std::string_view name) const
{
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const LoadedScene& s) { return s.name == name; });
}

std::vector<std::string> SceneManager::LoadedScenes() const
{
  std::vector<std::string> names;
  for (const LoadedScene& scene : loaded_) {
    names.push_back(scene.name);
  }
  return names;
}

void SceneManager::Load(const PendingLoad& load)
{
  auto factory = std::find_if(factories_.begin(), factories_.end(), [&](const auto& f) { return f.first == load.name; });
  if (factory == factories_.end()) {
    base::Log::Error("LoadScene: no scene named " + load.name);
    return;
  }
  if (load.mode == LoadSceneMode::Single) {
    // DestroyNow erases from roots_, so the roots to go are collected first instead of being
    // destroyed while roots_ is walked.
    std::vector<GameObject*> doomed;
    for (const auto& root : roots_) {
      if (root->sceneId_ != GameObject::kKeptScene) {
        doomed.push_back(root.get());
      }
    }
    for (GameObject* root : doomed) {
      DestroyNow(*root);
    }
    loaded_.clear();
  }
  const int id = nextSceneId_++;
  const int outerScene = buildingScene_;
  buildingScene_ = id;
  {
    // The inner block makes the scope close, and the queued Awakes run, while buildingScene_ still
    // holds this id and before the scene is listed as loaded.
    ConstructionScope scope(*this);
    RunGuarded("building scene " + load.name, factory->second);
  }
  buildingScene_ = outerScene;
  loaded_.push_back({load.name, id});
  NotifySceneLoaded({load.name, load.mode, id});
}

void SceneManager::NotifySceneLoaded(const SceneEvent& event)
{
  // The count is taken first, so components added by a handler miss this event; indexing keeps the
  // walk valid if such an addition reallocates the vector.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = behaviours_[i];
    if (component != nullptr && component->isActiveAndEnabled()) {
      RunGuarded(Describe(*component, "OnSceneLoaded"), [&] { component->OnSceneLoaded(event); });
    }
  }
}

void SceneManager::KeepAcrossLoads(GameObject& object)
{
  GameObject* root = &object;
  while (root->parent_ != nullptr) {
    root = root->parent_;
  }
  if (root != &object) {
    base::Log::Warning("KeepAcrossLoads: " + object.Name() + " is not a root; keeping its root " + root->Name());
  }
  root->sceneId_ = GameObject::kKeptScene;
}

void SceneManager::AddRoot(std::unique_ptr<GameObject> object)
{
  roots_.push_back(std::move(object));
  NoteWorldChange();
}

std::unique_ptr<GameObject> SceneManager::TakeRoot(GameObject& object)
{
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == &object; });
  if (it == roots_.end()) {
    throw EngineError("object " + object.Name() + " is not a root");
  }
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  NoteWorldChange();
  return owned;
}

void SceneManager::OnComponentAdded(Component& component)
{
  behaviours_.push_back(&component);
  // The frame calls are read once, here, so they must be set before the component is attached, as
  // AddComponent<T> does.
  const unsigned calls = component.FrameCalls();
  if ((calls & Component::kCallsUpdate) != 0) {
    updaters_.push_back(&component);
  }
  if ((calls & Component::kCallsLateUpdate) != 0) {
    lateUpdaters_.push_back(&component);
  }
  if ((calls & Component::kCallsOnGUI) != 0) {
    guiDrawers_.push_back(&component);
  }
  NoteWorldChange();
  if (constructing_ > 0) {
    awakeQueue_.emplace_back(&component);
    return;
  }
  Activate(component);
}

void SceneManager::Activate(Component& component)
{
  if (component.removed_ || !component.gameObject_->activeInHierarchy()) {
    return;
  }
  if (!component.awoken_) {
    if (constructing_ > 0) {
      return;  // the construction scope awakens it when the tree is complete
    }
    // Set before the call, so that neither a nested Activate nor a later one after a throw runs
    // Awake twice.
    component.awoken_ = true;
    RunGuarded(Describe(component, "Awake"), [&] { component.Awake(); });
  }
  // Read again because Awake may have disabled the component or deactivated its object.
  if (component.enabled_ && !component.notifiedEnabled_ && !component.removed_ &&
      component.gameObject_->activeInHierarchy()) {
    component.notifiedEnabled_ = true;
    if (!component.started_) {
      pendingStarts_.emplace_back(&component);
    }
    RunGuarded(Describe(component, "OnEnable"), [&] { component.OnEnable(); });
  }
}

void SceneManager::Deactivate(Component& component)
{
  // Without an earlier OnEnable there is nothing to undo; this keeps the two notifications paired.
  if (!component.notifiedEnabled_) {
    return;
  }
  component.notifiedEnabled_ = false;
  engine_.Tasks().Stop(component);
  RunGuarded(Describe(component, "OnDisable"), [&] { component.OnDisable(); });
}

SceneManager::ConstructionScope::ConstructionScope(SceneManager& scenes) : scenes_(scenes) { ++scenes_.constructing_; }

SceneManager::ConstructionScope::~ConstructionScope()
{
  // Inner scopes just count down: Instantiate inside a scene factory goes from 2 to 1 and leaves
  // its components queued until the scene's own scope reaches 0.
  if (--scenes_.constructing_ > 0) {
    return;
  }
  while (!scenes_.awakeQueue_.empty()) {
    // An Awake may open a scope of its own, which fills and drains awakeQueue_ when it closes; the
    // swap keeps this walk apart from that.
    std::vector<Ref<Component>> queue;
    queue.swap(scenes_.awakeQueue_);
    // A component under an inactive object is dropped here unawoken; a later Activate call gives
    // it its Awake.
    for (const Ref<Component>& component : queue) {
      if (Component* alive = component.Get()) {
        scenes_.Activate(*alive);
      }
    }
  }
}

void SceneManager::Destroy(Object& object)
{
  if (object.IsDestroying()) {
    return;
  }
  object.MarkDestroying();
  pendingDestroy_.emplace_back(&object);
}

void SceneManager::DestroyImmediate(Object& object)
{
  if (object.Life()->target != nullptr) {
    DestroyNow(object);
  }
}

void SceneManager::FlushDestroyed()
{
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<Object>> pending;
    pending.swap(pendingDestroy_);
    // The Refs prevent a double free: if a parent and then its child were queued, destroying the
    // parent clears the child's token and its entry reads as none.
    for (const Ref<Object>& object : pending) {
      if (Object* alive = object.Get()) {
        DestroyNow(*alive);
      }
    }
  }
  CompactBehaviours();
}

void SceneManager::DestroyNow(Object& object)
{
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    DestroyTree(*gameObject);
    // Releasing the owning pointer frees the whole subtree.
    if (gameObject->parent_ != nullptr) {
      gameObject->parent_->DetachChild(gameObject);
    } else {
      TakeRoot(*gameObject);
    }
    return;
  }
  auto* component = dynamic_cast<Component*>(&object);
  if (component == nullptr || component->removed_) {
    return;
  }
  Forget(*component);
  auto& owned = component->gameObject_->components_;
  std::erase_if(owned, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

void SceneManager::DestroyTree(GameObject& object)
{
  NoteWorldChange();
  object.MarkDestroying();
  // Walked by index, because a callback may add components or children and so move the vectors'
  // storage.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Forget(*object.components_[i]);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    DestroyTree(*object.children_[i]);
  }
  // Marked last, so a Ref to this object still works in its descendants' OnDestroy.
  object.MarkDead();
}

void SceneManager::Forget(Component& component)
{
  if (component.removed_) {
    return;
  }
  component.MarkDestroying();
  Deactivate(component);
  if (component.awoken_) {
    RunGuarded(Describe(component, "OnDestroy"), [&] { component.OnDestroy(); });
  }
  // Stopped a second time, for tasks that OnDisable or OnDestroy may have started since
  // Deactivate.
  engine_.Tasks().Stop(component);
  engine_.Invokes().Cancel(component);
  component.removed_ = true;
  component.MarkDead();
  NoteWorldChange();
  // Entries are nulled, not erased, so that a loop walking one of these lists by position neither
  // skips nor repeats a neighbour.
  for (std::vector<Component*>* list : {&behaviours_, &updaters_, &lateUpdaters_, &guiDrawers_}) {
    auto it = std::find(list->begin(), list->end(), &component);
    if (it != list->end()) {
      *it = nullptr;
      behavioursDirty_ = true;
    }
  }
}

void SceneManager::CompactBehaviours()
{
  if (!behavioursDirty_) {
    return;
  }
  for (std::vector<Component*>* list : {&behaviours_, &updaters_, &lateUpdaters_, &guiDrawers_}) {
    std::erase(*list, nullptr);
  }
  behavioursDirty_ = false;
}

}  // namespace engine
