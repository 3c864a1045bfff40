// The window's text pictures over arbitrary bytes (texts come from tables, the server and the
// player): drawing, breaking lines and measuring never fail, whatever the bytes, and a picture
// that is made has a size. Drawn with SDL's software renderer onto a surface of its own.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/render/sdl/SdlTextCache.h"
#include "engine/render/sdl/WindowSettings.h"

namespace {

struct Canvas {
  Canvas()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        texts(std::make_unique<engine::SdlTextCache>(renderer, engine::WindowSettings::DefaultFontPath()))
  {
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<engine::SdlTextCache> texts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Canvas canvas;
  if (size < 3) {
    return 0;
  }
  engine::SdlTextCache::Style style;
  style.pixelSize = data[0] % 80;
  style.wrapWidth = data[1] % 2 == 0 ? 0 : data[1];
  style.outline = data[2] % 4;
  style.align = static_cast<engine::SdlTextCache::Align>(data[2] % 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  if (const engine::SdlTextCache::Picture* picture = canvas.texts->Get(text, style)) {
    if (picture->texture == nullptr || picture->width <= 0 || picture->height <= 0) {
      __builtin_trap();
    }
  }
  if (canvas.texts->LineWidth(text, style.pixelSize) < 0) {
    __builtin_trap();
  }
  canvas.texts->EndFrame();
  return 0;
}
