#pragma once
// An image in memory: width x height pixels, RGBA8, rows top to bottom. LoadImage replaces
// the size and pixels with a decoded PNG; bytes that are not a valid PNG throw EngineError
// with the reason and leave the texture as it was (never a crash, whatever the bytes).
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture2D {
public:
  // A texture of transparent black pixels; throws EngineError for a negative size.
  Texture2D(int width, int height);

  void LoadImage(std::span<const std::uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // width * height * 4 bytes, RGBA.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  // Largest side accepted from a PNG, so that a small file cannot ask for a huge buffer.
  static constexpr int kMaxSide = 8192;

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
