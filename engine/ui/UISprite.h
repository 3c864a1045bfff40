#pragma once
// A picture from a sprite atlas, by atlas and sprite name. Without a set size it takes the
// size of its image in the atlas; the atlas is read once for each atlas name the sprite
// shows, and a sprite the atlas lacks is logged once and has no size.
#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UIAtlas;

class UISprite : public UIWidget {
public:
  std::string atlas;
  std::string spriteName;
  // Sizes the widget to its sprite's image in the atlas; false (and a log line) when the
  // atlas or the sprite is missing, leaving the size as it was.
  bool MakePixelPerfect();
  // Takes the sprite's size and place afresh: the atlas is read again and the image size
  // looked up again, so the next layout sizes the widget, and anchors what hangs on it, to
  // what the sprite shows now. Every layout pass reads positions, sizes and anchors anyway;
  // this is for a sprite whose atlas may have changed behind the same names.
  void UpdateAnchors();
  void Bind(Binder& binder) override;

protected:
  Vector2 ContentSize() const override;

private:
  // The image size of the current sprite, or none (logged once per name).
  const Vector2* ImageSize() const;

  mutable std::shared_ptr<const UIAtlas> loaded_;
  mutable std::string loadedAtlas_;
  mutable std::string sizedSprite_;
  mutable Vector2 imageSize_;
  mutable bool hasImageSize_ = false;
  mutable bool looked_ = false;
};

}  // namespace engine
