#pragma once
// A sprite atlas: the names of its sprites with their pixel sizes, in file order, and, when
// the description names one, the image they are cut from (format in
// content_formats/AtlasDescription.h: "image", sprite "x"/"y" and "border" are optional, so a
// description of sizes only stays valid and a back end draws placeholders for it).
// Parse() throws EngineError naming the first fault. Load() reads a built-in resource each
// time it is called (no cache) and answers none, with a log line, when the resource is
// missing, broken or not an atlas. What it returns is owned by the caller's pointer.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/AtlasDescription.h"

namespace engine {

class UIAtlas {
public:
  using Sprite = content::AtlasSprite;
  using Border = content::AtlasBorder;

  static UIAtlas Parse(std::string_view text, std::string path);
  static std::shared_ptr<const UIAtlas> Load(std::string_view path);

  // The resource path the atlas was read from ("Atlas/NewMainAtlas").
  const std::string& Path() const { return path_; }
  const std::vector<Sprite>& Sprites() const { return description_.sprites; }
  // The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const { return description_.Find(name); }

  // The image's file name as the description gives it ("NewMainAtlas_sheet.png"); empty
  // when the atlas has sizes only.
  const std::string& Image() const { return description_.image; }
  // The image file beside the description Load() read; empty after Parse() or without an
  // image. The file may still be missing or broken: the back end that decodes it says so.
  const std::filesystem::path& ImageFile() const { return imageFile_; }
  // The image's size as the description gives it, 0 x 0 when it does not.
  int ImageWidth() const { return description_.imageWidth; }
  int ImageHeight() const { return description_.imageHeight; }

private:
  std::string path_;
  content::AtlasDescription description_;
  std::filesystem::path imageFile_;
};

}  // namespace engine
