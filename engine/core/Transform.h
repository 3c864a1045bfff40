#pragma once
// Local placement of a game object relative to its parent, and the hierarchy seen from
// it. The transform lives inside its game object and dies with it.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition;
  Vector3 localEulerAngles;
  Vector3 localScale{1, 1, 1};

  Transform* Parent() const;
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A descendant by a '/'-separated path of names; nullptr when absent.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent);

private:
  GameObject& owner_;
};

}  // namespace engine
