#pragma once
// Hands the rectangle of its sprite's picture in the atlas image to the atlas's material, so
// that a masking shader works on the sprite's own part of the sheet: wr and hr are the
// picture's width and height as fractions of the image's, offX its left edge and offY its
// lower edge, both as fractions from the image's top-left corner. The rectangle is taken
// when the object is created and set on the material every frame (the material is shared by
// every sprite of the atlas: the values set last in a frame stand). A sprite that has no
// place on an image of known size is logged and sets nothing. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISprite.h"

class UImaskNib : public engine::Component {
public:
  static constexpr const char* kWidthRate = "_WidthRate";
  static constexpr const char* kHeightRate = "_HeightRate";
  static constexpr const char* kXOffset = "_XOffset";
  static constexpr const char* kYOffset = "_YOffset";

  float wr = 0;
  float hr = 0;
  float offX = 0;
  float offY = 0;
  engine::Ref<engine::UISprite> s;

  void Awake() override;
  void Update() override;

private:
  bool placed_ = false;
};
