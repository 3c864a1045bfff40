#pragma once
// A sprite frame animation from the sprite's own atlas: the frames are the atlas sprites whose
// names contain `sprite`, shorter names first and equal lengths by text (run2 before run10).
// It starts at a random frame and shows the next one every `delta` displayed frames while
// the sprite is visible (enabled and not fully transparent), round and round. Without a
// matching sprite, or without a sprite widget on its object, it changes nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UISprite;
}

class UI2DSequence : public engine::Component {
public:
  std::string sprite;
  int max = 16;
  int delta = 2;
  int indexNow = 0;
  int save = 0;
  engine::Ref<engine::UISprite> widget;
  std::vector<std::string> nameList;

  void Bind(engine::Binder& binder) override;
  void Start() override;
  void LateUpdate() override;
};
