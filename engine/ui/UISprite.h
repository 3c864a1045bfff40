#pragma once
// A picture from a sprite atlas, by atlas and sprite name.
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UISprite : public UIWidget {
public:
  std::string atlas;
  std::string spriteName;
  // Sizes the widget to its sprite's image in the atlas; false (and a log line) when the
  // atlas or the sprite is missing, leaving the size as it was.
  bool MakePixelPerfect();
  void Bind(Binder& binder) override;
};

}  // namespace engine
