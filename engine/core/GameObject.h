#pragma once
// A node of the scene: a name, an active flag, a transform, components and children.
// A game object owns its children and its components; root objects are owned by the
// scene manager. Destroy() is deferred to the end of the frame; until then the object
// is usable, afterwards every Ref to it reads as none. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class SceneManager;

class GameObject final : public Object {
public:
  // Creates an active object under `parent`, or a root of the scene being built (the
  // active scene) when parent is nullptr.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The first active object with this name, depth first over every root; nullptr when
  // none.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  GameObject* Child(int index) const;
  // A descendant by a '/'-separated path of names ("Top/Diamond/Label").
  GameObject* FindChild(std::string_view path) const;
  // Moves this object under `parent` (nullptr: becomes a root of its scene). Local
  // placement is kept.
  void SetParent(GameObject* parent);

  // Which loaded scene a root belongs to; children follow their root. kKeptScene for
  // objects kept across scene loads.
  int SceneId() const;
  static constexpr int kKeptScene = -1;

  template <class T, class... Args>
  T* AddComponent(Args&&... args)
  {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    SetFrameCalls(*raw, T::template FrameCallsOf<T>());
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const
  {
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get()); match != nullptr && !IsRemoved(*c)) {
        return match;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const
  {
    if (!includeInactive && !activeInHierarchy_) {
      return nullptr;
    }
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const
  {
    for (const GameObject* at = this; at != nullptr; at = at->parent_) {
      if (T* found = at->GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The path of names from the root, '/'-separated.
  std::string Path() const;

private:
  friend class SceneManager;
  friend class Component;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  static void SetFrameCalls(Component& component, unsigned calls);
  static bool IsRemoved(const Component& component);
  void RefreshActive(bool parentActive);
  std::unique_ptr<GameObject> DetachChild(GameObject* child);

  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  int sceneId_ = 0;
};

}  // namespace engine
