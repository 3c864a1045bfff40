/*
 * Holds a picture as one cairo ARGB32 surface, made blank or decoded from PNG bytes, then read
 * pixel by pixel or encoded back to PNG. cairo reports trouble through a status instead of
 * throwing, so new surfaces go through Check before an object takes them over. After that the
 * destructor is what releases the surface, and moving hands it on. PNG data goes through memory:
 * the stream callbacks get their buffer through the closure pointer.
 */
#include "tools/packer/RasterImage.h"

#include <cairo.h>

#include <cstring>
#include <string>
#include <utility>

#include "tools/packer/PackError.h"

namespace packer {

namespace {

// cairo returns a surface object even when creation fails, so the status is tested, not the
// pointer. On failure the surface is released here, because no RasterImage owns it yet and no
// destructor would do it.
void Check(cairo_surface_t* surface, const char* what)
{
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw PackError(std::string(what) + ": " + cairo_status_to_string(status));
  }
}

struct PngReadState {
  std::span<const std::byte> bytes;
  std::size_t offset = 0;
};

}  // namespace

RasterImage::RasterImage(int width, int height)
{
  if (width <= 0 || height <= 0) {
    throw PackError("an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  Check(surface_, "making an image");
  width_ = width;
  height_ = height;
}

RasterImage::RasterImage(cairo_surface_t* surface)
    : surface_(surface),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface))
{
}

RasterImage::~RasterImage()
{
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
  }
}

// Clearing the other surface keeps two destructors from releasing it twice. The source keeps its
// old size without pixels, so it may only be destroyed or assigned to.
RasterImage::RasterImage(RasterImage&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_), height_(other.height_)
{
}

// The former surface is released when `other` is destroyed.
RasterImage& RasterImage::operator=(RasterImage&& other) noexcept
{
  std::swap(surface_, other.surface_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  return *this;
}

RasterImage RasterImage::DecodePng(std::span<const std::byte> png)
{
  PngReadState state{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* s = static_cast<PngReadState*>(closure);
        // offset never passes the size, so the subtraction cannot wrap. With 100 bytes, offset 90
        // and 16 wanted, 10 < 16 ends the read, and Check reports it.
        if (s->bytes.size() - s->offset < length) {
          return CAIRO_STATUS_READ_ERROR;
        }
        std::memcpy(data, s->bytes.data() + s->offset, length);
        s->offset += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &state);
  Check(surface, "reading a PNG");
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    // Opaque PNGs come back as RGB24; redraw so that PixelAt reads one layout.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    surface = argb;
    Check(surface, "reading a PNG");
  }
  return RasterImage(surface);
}

Rgba RasterImage::PixelAt(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw PackError("pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside the image");
  }
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  std::uint32_t argb = 0;
  std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  const auto a = static_cast<std::uint8_t>(argb >> 24);
  // Rounds to nearest: with a = 128, a stored 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 has no
  // colour to recover and would divide by zero.
  auto undo = [a](std::uint32_t premultiplied) {
    return static_cast<std::uint8_t>(a == 0 ? 0 : (premultiplied * 255 + a / 2) / a);
  };
  return {undo((argb >> 16) & 0xff), undo((argb >> 8) & 0xff), undo(argb & 0xff), a};
}

std::vector<std::byte> RasterImage::EncodePng() const
{
  std::vector<std::byte> png;
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface_,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::byte>*>(closure);
        const auto* bytes = reinterpret_cast<const std::byte*>(data);
        out->insert(out->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw PackError(std::string("writing a PNG: ") + cairo_status_to_string(status));
  }
  return png;
}

}  // namespace packer
