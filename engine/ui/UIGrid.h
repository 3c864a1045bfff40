#pragma once
// Lays the children of its object out in cells, in child order: along x
// ("horizontal", the default) or down y ("vertical"), `maxPerLine` cells per line (0: one
// line). Inactive children are skipped when `hideInactive` is set, so a list that hides its
// surplus rows closes up; children being destroyed never take a cell. With `centered` the
// block of cells is centred on the object. Lays out once at Start, on Reposition(), and in the
// next frame's Update after `repositionNow` is set (for cells made this frame); `onReposition`
// runs after each lay-out (set in code).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class UIGrid : public Component {
public:
  std::string arrangement = "horizontal";
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;
  bool centered = false;
  bool repositionNow = false;
  std::function<void()> onReposition;

  void Bind(Binder& binder) override;
  void Start() override { Reposition(); }
  void Update() override;
  void Reposition();
  // The children that take a cell, in order.
  std::vector<GameObject*> GetChildList() const;

private:
  void Notify();
};

}  // namespace engine
