/*
 * Builds, searches and rearranges the tree of game objects. A parent owns its children, the scene
 * manager is handed the roots, and each object owns its components. Active state is cached:
 * activeSelf_ is the object's own switch, activeInHierarchy_ combines it with the ancestors, and
 * RefreshActive carries changes down the tree and activates or deactivates components on the way.
 * Changes of the tree or of active state are reported through NoteWorldChange, which needs a
 * current engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

SceneManager& Scenes() { return Engine::Require().Scenes(); }

GameObject* FindActive(GameObject& object, std::string_view name)
{
  // An inactive object hides its whole subtree, so the search can stop here.
  if (!object.activeInHierarchy()) {
    return nullptr;
  }
  // An object being destroyed is passed over, but its children are still searched.
  if (object.Name() == name && !object.IsDestroying()) {
    return &object;
  }
  for (const auto& child : object.Children()) {
    if (GameObject* found = FindActive(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent != nullptr) {
    raw->parent_ = parent;
    // Copied directly instead of calling RefreshActive, as a new object has no components or
    // children to notify.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
    Scenes().NoteWorldChange();
  } else {
    // Create gives a scene id only to roots; SceneId() climbs to the root to read it.
    raw->sceneId_ = Scenes().BuildingSceneId();
    Scenes().AddRoot(std::move(object));
  }
  return raw;
}

GameObject* GameObject::Find(std::string_view name)
{
  for (const auto& root : Scenes().Roots()) {
    if (GameObject* found = FindActive(*root, name)) {
      return found;
    }
  }
  return nullptr;
}

void GameObject::SetActive(bool value)
{
  if (activeSelf_ == value) {
    return;
  }
  activeSelf_ = value;
  // A root is treated as if it had an active parent.
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive)
{
  const bool now = parentActive && activeSelf_;
  // Children depend only on this result and their own switch, so no change here means none below.
  // Switching on an object under an inactive parent therefore only stores activeSelf_.
  if (now == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = now;
  SceneManager& scenes = Scenes();
  scenes.NoteWorldChange();
  // Index loops: a notification may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (now) {
      scenes.Activate(component);
    } else {
      scenes.Deactivate(component);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Passes the field and not the local value, because a component notified above may have
    // switched this object again.
    children_[i]->RefreshActive(activeInHierarchy_);
  }
}

GameObject* GameObject::Child(int index) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const
{
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b/" finds the same object as "a/b", and an empty path gives
    // this object itself.
    if (name.empty()) {
      continue;
    }
    const GameObject* next = nullptr;
    // Takes the first child of that name and never goes back: if only the second of two children
    // named "a" has a "b", "a/b" gives nullptr. Inactive children are found too, unlike in Find.
    for (const auto& child : at->children_) {
      if (child->Name() == name) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child)
{
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<GameObject>& c) { return c.get() == child; });
  if (it == children_.end()) {
    throw EngineError("object " + child->Name() + " is not a child of " + Name());
  }
  // Ownership moves out first, since erasing a slot that still owned the child would delete it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  return owned;
}

void GameObject::SetParent(GameObject* parent)
{
  if (parent == parent_) {
    return;
  }
  // Starts at the new parent itself, so parenting an object to itself is refused too. The check
  // precedes the detach, so a refusal leaves the tree unchanged.
  for (const GameObject* at = parent; at != nullptr; at = at->parent_) {
    if (at == this) {
      throw EngineError("cannot parent " + Name() + " under its own descendant");
    }
  }
  std::unique_ptr<GameObject> self =
      parent_ != nullptr ? parent_->DetachChild(this) : Scenes().TakeRoot(*this);
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(std::move(self));
  } else {
    Scenes().AddRoot(std::move(self));
  }
  Scenes().NoteWorldChange();
  // Moving between two active parents changes nothing here and sends no notifications; moving
  // under an inactive one deactivates the subtree.
  RefreshActive(parent == nullptr || parent->activeInHierarchy_);
}

int GameObject::SceneId() const
{
  const GameObject* root = this;
  while (root->parent_ != nullptr) {
    root = root->parent_;
  }
  return root->sceneId_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
  // Taken before the move below empties the pointer. Owner and name are set before
  // OnComponentAdded, so code it calls can already use them.
  Component& added = *component;
  added.gameObject_ = this;
  if (added.Name().empty()) {
    added.SetName(Name());
  }
  components_.push_back(std::move(component));
  Scenes().OnComponentAdded(added);
}

bool GameObject::IsRemoved(const Component& component) { return component.removed_; }

void GameObject::SetFrameCalls(Component& component, unsigned calls) { component.frameCalls_ = calls; }

std::string GameObject::Path() const
{
  // Starts with the root's name: for A holding B holding C this gives "A/B/C", while FindChild
  // called on A needs "B/C".
  return parent_ == nullptr ? Name() : parent_->Path() + "/" + Name();
}

// Transform's hierarchy view.

Transform* Transform::Parent() const
{
  // The hierarchy is read from the owning objects, so a transform has no parent or child links
  // here to keep in step.
  GameObject* parent = owner_.Parent();
  return parent == nullptr ? nullptr : &parent->transform();
}

int Transform::ChildCount() const { return static_cast<int>(owner_.Children().size()); }

Transform* Transform::GetChild(int index) const
{
  GameObject* child = owner_.Child(index);
  return child == nullptr ? nullptr : &child->transform();
}

Transform* Transform::Find(std::string_view path) const
{
  GameObject* found = owner_.FindChild(path);
  return found == nullptr ? nullptr : &found->transform();
}

void Transform::SetParent(Transform* parent) { owner_.SetParent(parent == nullptr ? nullptr : &parent->gameObject()); }

}  // namespace engine
