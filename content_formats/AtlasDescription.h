#pragma once
// The sprite atlas description, read by the client (engine::UIAtlas) and written by the
// packer from the art sources. A small JSON document:
//
//   { "kind": "atlas", "image": "NewMainAtlas_sheet.png", "imageWidth": 1024, "imageHeight": 512,
//     "sprites": [ { "name": "jingbi", "x": 0, "y": 0, "width": 48, "height": 46 },
//                  { "name": "dialog_bg", "x": 50, "y": 0, "width": 560, "height": 360,
//                    "border": [24, 24, 24, 24] }, ... ] }
//
// "image" (a PNG beside the description; in a bundle, the texture asset named by the file
// name up to its first ".") and its size, and a sprite's x/y and border are optional: a
// description without an image, or a sprite without x/y, gives sizes only and a back end
// draws a plain placeholder. "border" (left, top, right, bottom pixels) marks a sliced
// sprite whose edges keep their size while the middle stretches. Parse() throws FormatError
// naming the first fault; whatever it accepts is consistent (no duplicate names, borders
// inside their sprite, placed sprites inside the image when its size is given).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct AtlasBorder {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const AtlasBorder&, const AtlasBorder&) = default;
};

struct AtlasSprite {
  std::string name;
  int width = 0;
  int height = 0;
  // Where the sprite's picture lies in the image (pixels, y from the top); false for a
  // sprite that has a size only.
  bool placed = false;
  int x = 0;
  int y = 0;
  AtlasBorder border;

  bool IsSliced() const { return border != AtlasBorder{}; }
  friend bool operator==(const AtlasSprite&, const AtlasSprite&) = default;
};

class AtlasDescription {
public:
  static constexpr int kMaxSize = 1 << 16;
  // The largest image side, as the client's texture decoder accepts it.
  static constexpr int kMaxImageSide = 8192;

  // `subject` names the description in errors ("atlas Atlas/NewMainAtlas").
  static AtlasDescription Parse(std::string_view text, std::string_view subject);

  // The same format, one sprite a line, in the order of `sprites`; Parse reads it back equal.
  std::string ToJson() const;

  // The sprite of that name, or nullptr.
  const AtlasSprite* Find(std::string_view name) const;

  std::string image;  // empty: no image
  int imageWidth = 0;  // 0 with imageHeight 0: the size is not given
  int imageHeight = 0;
  std::vector<AtlasSprite> sprites;

  friend bool operator==(const AtlasDescription&, const AtlasDescription&) = default;
};

}  // namespace content
