#pragma once
// Fades its object out after Begin(): every frame until `duration` has passed, alpha =
// 1 - curve(elapsed / duration); afterwards isOver is set and the object stays shown with
// its last alpha. Takes the CanvasGroup of its object, or adds one. The curve comes from
// the template as the prop "curve", a list of "t:value" texts in rising t, read linearly
// between points and held flat beyond the ends; without points it is the straight line
// value = t. A point that does not parse is logged and skipped. Times are engine seconds.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace QuorSDK {

class AlphaTween : public engine::Component {
public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float duration = 3;
  float startTime = 0;
  bool isOver = true;
  // (t, value) points in rising t.
  std::vector<std::pair<float, float>> curve;

  void Begin();
  float Evaluate(float t) const;

  void Awake() override;
  void Update() override;
  void Bind(engine::Binder& binder) override;

private:
  engine::CanvasGroup& Group();
};

}  // namespace QuorSDK
