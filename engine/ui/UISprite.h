#pragma once
// A picture from a sprite atlas, by atlas and sprite name.
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UISprite : public UIWidget {
public:
  std::string atlas;
  std::string spriteName;
  void Bind(Binder& binder) override;
};

}  // namespace engine
