#pragma once
// A picture being drawn by the packer: width x height pixels of premultiplied ARGB (a cairo
// image surface), transparent when made. SvgPicture draws into it; EncodePng() gives the
// PNG file the client decodes. The image owns its pixels; it moves, it does not copy.
// Failures (a size cairo refuses, a PNG it cannot write or read) throw PackError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using cairo_surface_t = struct _cairo_surface;

namespace packer {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class RasterImage {
public:
  RasterImage(int width, int height);
  ~RasterImage();
  RasterImage(RasterImage&& other) noexcept;
  RasterImage& operator=(RasterImage&& other) noexcept;
  RasterImage(const RasterImage&) = delete;
  RasterImage& operator=(const RasterImage&) = delete;

  // Reads a PNG (tests look at what the packer wrote this way).
  static RasterImage DecodePng(std::span<const std::byte> png);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel with its alpha undone; (0, 0) is the top left.
  Rgba PixelAt(int x, int y) const;
  // 8-bit RGBA with straight alpha, the pixels as the PNG holds them.
  std::vector<std::byte> EncodePng() const;

  cairo_surface_t* Surface() const { return surface_; }

private:
  explicit RasterImage(cairo_surface_t* surface);

  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace packer
