/*
 * Turns SVG text into a parsed librsvg document with a known pixel size, and draws it through
 * cairo. Load reads the file and hands its text to FromText, which scans for outside references
 * before parsing, then settles the size. Render uses the stored handle and path, the path only to
 * name the source in errors. GLib errors are turned into text and freed in one helper, and
 * PackError carries the text out.
 */
#include "tools/packer/SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <string>

#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first reference that leaves the document: an href (or xlink:href) or a CSS url()
// whose target does not start with "#". Empty when there is none.
std::string OutsideReference(std::string_view svg)
{
  // Steps past white space from `at` and returns the first other position, or svg.size() at the
  // end, so callers must test the bound before indexing.
  auto skipSpaces = [&](std::size_t at) {
    while (at < svg.size() && IsSpace(svg[at])) {
      ++at;
    }
    return at;
  };
  // This is a plain text search, not an XML parse, so "xlink:href" is found through its last four
  // letters. Spaces around "=" are allowed; a match with no "=" after it is passed over.
  for (std::size_t at = svg.find("href"); at != std::string_view::npos; at = svg.find("href", at + 1)) {
    std::size_t p = skipSpaces(at + 4);
    if (p >= svg.size() || svg[p] != '=') {
      continue;
    }
    p = skipSpaces(p + 1);
    // The character right after the quote decides: href="#a" passes, while href="a.png" and the
    // empty href="" are both reported.
    if (p < svg.size() && (svg[p] == '"' || svg[p] == '\'') && (p + 1 >= svg.size() || svg[p + 1] != '#')) {
      return std::string(svg.substr(at, std::min<std::size_t>(60, svg.size() - at)));
    }
  }
  // In CSS the quotes are optional, so url(#a), url('#a') and url( "#a" ) all pass. Text that ends
  // right after "url(" counts as an outside reference.
  for (std::size_t at = svg.find("url("); at != std::string_view::npos; at = svg.find("url(", at + 1)) {
    std::size_t p = skipSpaces(at + 4);
    if (p < svg.size() && (svg[p] == '"' || svg[p] == '\'')) {
      p = skipSpaces(p + 1);
    }
    if (p >= svg.size() || svg[p] != '#') {
      return std::string(svg.substr(at, std::min<std::size_t>(60, svg.size() - at)));
    }
  }
  return {};
}

// Takes ownership of `error`: the text is copied out before the error is freed, so the caller must
// not touch it afterwards.
std::string Message(GError* error, const char* fallback)
{
  std::string text = error != nullptr && error->message != nullptr ? error->message : fallback;
  if (error != nullptr) {
    g_error_free(error);
  }
  return text;
}

}  // namespace

void SvgPicture::HandleFree::operator()(RsvgHandle* handle) const { g_object_unref(handle); }

SvgPicture SvgPicture::Load(const std::filesystem::path& file) { return FromText(PackFiles::ReadText(file), file); }

SvgPicture SvgPicture::FromText(std::string_view svg, const std::filesystem::path& file)
{
  if (const std::string reference = OutsideReference(svg); !reference.empty()) {
    throw PackError(file, "refers to something outside the picture (" + reference +
                              "); draw everything in the file itself");
  }
  GError* error = nullptr;
  RsvgHandle* raw =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (raw == nullptr) {
    throw PackError(file, "not a picture librsvg can read: " + Message(error, "no reason given"));
  }
  // The handle goes into the picture at once, so the throws below release it through HandleFree.
  SvgPicture picture;
  picture.handle_.reset(raw);
  picture.file_ = file;
  // The resolution must be set before the size is asked for, since it converts physical units: at
  // 96 dpi a width of 1in becomes 96 pixels.
  rsvg_handle_set_dpi(raw, 96.0);

  double width = 0;
  double height = 0;
  // This fails when width and height cannot be turned into pixels by themselves. The viewBox then
  // gives the size, one unit to a pixel: "0 0 24 16" makes a picture of 24 by 16.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(raw, &width, &height)) {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(raw, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (!hasViewBox) {
      throw PackError(file, "the picture has no size: give the <svg> a width and height in pixels, or a viewBox");
    }
    width = viewBox.width;
    height = viewBox.height;
  }
  // Written as a negated condition so that a NaN side is refused too, as each comparison with NaN
  // is false. It also keeps the casts to int below in range.
  if (!(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide)) {
    throw PackError(file, "the picture's size must be more than 0 and at most " + std::to_string(kMaxSide) +
                              " pixels a side");
  }
  // The small allowance absorbs rounding noise from unit conversion: 100.0000005 stays 100, while
  // 100.5 becomes 101.
  picture.width_ = static_cast<int>(std::ceil(width - 1e-6));
  picture.height_ = static_cast<int>(std::ceil(height - 1e-6));
  return picture;
}

void SvgPicture::Render(RasterImage& target, int x, int y, int width, int height) const
{
  cairo_t* cr = cairo_create(target.Surface());
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  const RsvgRectangle viewport{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                               static_cast<double>(height)};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle_.get(), cr, &viewport, &error) != FALSE;
  // The status must be read before cairo_destroy, and the context is destroyed before either throw
  // so that no path leaks it. A cairo fault can be present even when librsvg reports success, so
  // both results are tested.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (!drawn) {
    throw PackError(file_, "librsvg could not draw the picture: " + Message(error, "no reason given"));
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    throw PackError(file_, std::string("drawing the picture: ") + cairo_status_to_string(status));
  }
}

}  // namespace packer
