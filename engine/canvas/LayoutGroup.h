#pragma once
// Stacks the active children of its object top-down: each child's local y is minus the sum
// of the heights (RectSize; none: 0) of the active children above it plus `spacing` between
// them. Runs every LateUpdate and on demand.
// Template props: "spacing", "paddingTop".
#include "engine/core/Component.h"

namespace engine {

class LayoutGroup : public Component {
public:
  float spacing = 0;
  float paddingTop = 0;

  void Bind(Binder& binder) override;
  void LateUpdate() override { Layout(); }

  void Layout();
  // The height the stacked children take, padding included.
  float ContentHeight() const;
};

}  // namespace engine
