/*
 * Makes a blank texture or replaces its content with a decoded PNG. LoadImage reads the header,
 * checks the size, decodes into a local buffer and sets the members last, so a throw at an earlier
 * step leaves the old image whole.
 */
#include "engine/canvas/Texture2D.h"

#include <cstddef>
#include <string>

#include <png.h>

#include "engine/core/EngineError.h"

namespace engine {

namespace {

// Frees libpng's read state on every way out, the throwing ones included.
class PngImage {
public:
  // libpng expects a zeroed structure with the version set before a read begins.
  PngImage() : image_{} { image_.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image_); }
  // A copy would make two destructors free the same read state.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image& Get() { return image_; }
  std::string Message() const { return image_.message; }

private:
  png_image image_;
};

}  // namespace

Texture2D::Texture2D(int width, int height)
{
  if (width < 0 || height < 0) {
    throw EngineError("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                      " is negative");
  }
  width_ = width;
  height_ = height;
  // The casts come before the product, which could overflow an int.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
  if (bytes.empty()) {
    throw EngineError("image is empty");
  }
  // libpng's simplified reader reports every fault through its return value and message,
  // so no longjmp crosses this function.
  PngImage png;
  if (png_image_begin_read_from_memory(&png.Get(), bytes.data(), bytes.size()) == 0) {
    throw EngineError("image is not a readable PNG: " + png.Message());
  }
  const png_uint_32 width = png.Get().width;
  const png_uint_32 height = png.Get().height;
  // Tested before the buffer is allocated, which caps it at 8192 x 8192 x 4 bytes, 256 MiB.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    throw EngineError("PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                      std::to_string(kMaxSide));
  }
  // Must follow the header read, which fills in the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it.
  png.Get().format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png.Get()));
  if (png_image_finish_read(&png.Get(), nullptr, pixels.data(), 0, nullptr) == 0) {
    throw EngineError("PNG data is damaged: " + png.Message());
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  pixels_ = std::move(pixels);
}

}  // namespace engine
