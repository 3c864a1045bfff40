#pragma once
// One SVG source of the art, parsed by librsvg: its own size in pixels and a way to draw it
// into a RasterImage at any size. The picture owns its parsed document; it moves, it does not
// copy. Loading refuses what cannot be drawn the same way on every machine: a document that
// does not parse, one without a size (width/height in absolute units, or a viewBox), and one
// that reaches outside itself (an href to a file or a web address): every picture is drawn
// here, from the text beside it. Every fault throws PackError naming the file.
#include <filesystem>
#include <memory>
#include <string_view>

#include "tools/packer/RasterImage.h"

using RsvgHandle = struct _RsvgHandle;

namespace packer {

class SvgPicture {
public:
  // The largest side accepted for a picture's own size.
  static constexpr int kMaxSide = 8192;

  static SvgPicture Load(const std::filesystem::path& file);
  // `file` names the source in errors.
  static SvgPicture FromText(std::string_view svg, const std::filesystem::path& file);

  // The picture's own size, rounded up to whole pixels (at least 1).
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Draws the picture fitted into the rectangle (x, y, width, height) of `target`: scaled
  // with its aspect kept and centred, clipped to the rectangle.
  void Render(RasterImage& target, int x, int y, int width, int height) const;

private:
  struct HandleFree {
    void operator()(RsvgHandle* handle) const;
  };

  SvgPicture() = default;

  std::unique_ptr<RsvgHandle, HandleFree> handle_;
  std::filesystem::path file_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace packer
