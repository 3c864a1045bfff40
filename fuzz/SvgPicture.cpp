// The packer's reading of an art source over arbitrary text: either a picture with a size of
// 1 to 8192 pixels a side that draws into an image, or a PackError naming the file; never a
// crash, and never a picture that reaches outside itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/packer/PackError.h"
#include "tools/packer/RasterImage.h"
#include "tools/packer/SvgPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const packer::SvgPicture picture = packer::SvgPicture::FromText(text, "fuzz.svg");
    if (picture.Width() < 1 || picture.Height() < 1 || picture.Width() > packer::SvgPicture::kMaxSide ||
        picture.Height() > packer::SvgPicture::kMaxSide) {
      __builtin_trap();
    }
    // Small, so that a large picture costs no more than a small one.
    packer::RasterImage image(16, 16);
    picture.Render(image, 2, 2, 12, 12);
    if (image.PixelAt(0, 0).a != 0) {
      __builtin_trap();  // drawn outside its rectangle
    }
  } catch (const packer::PackError& e) {
    if (std::string(e.what()).find("fuzz.svg") == std::string::npos) {
      __builtin_trap();
    }
  }
  return 0;
}
