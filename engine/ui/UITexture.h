#pragma once
// A widget that shows a whole texture: a PNG of the built-in resources named by `texture`
// ("Texture/Logo" for Texture/Logo.png), loaded on first use and shared by every widget that
// shows it, or a texture handed over in code. Without a set size it takes the texture's
// pixel size. A texture that is missing or broken is logged once per name; the widget then
// shows nothing and has no size of its own. Main thread only.
#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class Texture2D;

class UITexture : public UIWidget {
public:
  std::string texture;

  void Bind(Binder& binder) override;

  // What the widget shows: the texture of `texture`, or the one set in code; none when
  // neither loads.
  std::shared_ptr<const Texture2D> MainTexture() const;
  // Shows `image` in place of any resource (the resource name is cleared).
  void SetTexture(std::shared_ptr<const Texture2D> image);
  // Sizes the widget to its texture; false when there is none, leaving the size as it was.
  bool MakePixelPerfect();

protected:
  Vector2 ContentSize() const override;

private:
  mutable std::shared_ptr<const Texture2D> loaded_;
  mutable std::string loadedName_;
  mutable bool looked_ = false;
};

}  // namespace engine
