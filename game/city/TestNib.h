#pragma once
// A colour check: when its object starts it tints its sprite (the one bound, else the
// sprite on its own object) red 0.15, green 0.8, blue 0.5, opaque, and writes that colour
// to the error log, so a build shows at a glance whether tints reach the screen.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISprite.h"

class TestNib : public engine::Component {
public:
  static constexpr engine::Color kColor{0.15f, 0.8f, 0.5f, 1.0f};

  engine::Ref<engine::UISprite> sprite;

  void Bind(engine::Binder& binder) override;
  void Start() override;
};
