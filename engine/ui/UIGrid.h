#pragma once
// Lays the children of its object out in cells, in child order: along x
// ("horizontal", the default) or down y ("vertical"), `maxPerLine` cells per line (0: one
// line). Inactive children are skipped when `hideInactive` is set; with `centered` the
// block of cells is centred on the object. Lays out once at Start and on Reposition().
#include <string>

#include "engine/core/Component.h"

namespace engine {

class UIGrid : public Component {
public:
  std::string arrangement = "horizontal";
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;
  bool centered = false;

  void Bind(Binder& binder) override;
  void Start() override { Reposition(); }
  void Reposition();
};

}  // namespace engine
