/*
 * Opens one window with its renderer, gives it an icon and reads drawn pixels back into memory.
 * The constructor sets SDL's hints, starts the video subsystem, then makes the window and the
 * renderer; the destructor undoes this in reverse. PixelSize is the shared measure: PixelsPerPoint
 * divides it by the size in points, and ReadPixels sizes its Snapshot by it. A Snapshot holds its
 * own copy of the pixels, so At and SavePng need no window.
 */
#include "engine/render/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// The icon when the build ships none: a round, smiling face in the game's warm orange.
SDL_Surface* DrawnIcon()
{
  constexpr int kSide = 64;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) {
    return nullptr;
  }
  // Turns a signed distance from a shape's edge (negative inside) into coverage, which smooths the
  // rim over one pixel: 0.25 outside gives 0.25, half a pixel or more inside gives 1.
  const auto cover = [](float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); };
  auto* pixels = static_cast<std::uint8_t*>(icon->pixels);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float face = cover(std::hypot(px - 32, py - 33) - 29);
      const float eyes = std::max(cover(std::hypot(px - 22, py - 28) - 5), cover(std::hypot(px - 42, py - 28) - 5));
      // Distance from a circle of radius 14; the next line keeps a band 2 pixels to either side of
      // it, and only below y 40, so an arc remains.
      const float mouthRing = std::fabs(std::hypot(px - 32, py - 34) - 14);
      const float mouth = py > 40 ? cover(mouthRing - 2) : 0;
      const float dark = std::max(eyes, mouth);
      // Rows are stepped by the surface's pitch, which may be wider than 64 * 4 bytes.
      std::uint8_t* at = pixels + y * icon->pitch + x * 4;
      // Darkens the face downwards: red falls from about 254 in the top row to about 166 in the
      // bottom one, where light is near 0.65.
      const float light = 1 - 0.35f * (py / kSide);
      at[0] = static_cast<std::uint8_t>((255 * light) * (1 - dark) + 70 * dark);
      at[1] = static_cast<std::uint8_t>((168 * light) * (1 - dark) + 40 * dark);
      at[2] = static_cast<std::uint8_t>((72 * light) * (1 - dark) + 30 * dark);
      at[3] = static_cast<std::uint8_t>(255 * face);
    }
  }
  return icon;
}

}  // namespace

Snapshot::Pixel Snapshot::At(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return {};
  }
  // Rows are packed without padding, as ReadPixels stores them: in a picture 10 wide, (3, 2) is
  // pixel 23 and starts at byte 92. The casts come before the multiplication so that a large
  // picture cannot overflow int.
  const std::uint8_t* at = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {at[0], at[1], at[2], at[3]};
}

void Snapshot::SavePng(const std::filesystem::path& file) const
{
  if (width <= 0 || height <= 0) {
    throw EngineError("snapshot " + file.string() + ": nothing was drawn");
  }
  // The surface borrows rgba instead of copying it, so freeing it leaves the snapshot intact. SDL
  // takes a non-const pointer, hence the cast; saving only reads the pixels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    throw EngineError(SdlFailure("snapshot " + file.string()));
  }
  const int saved = IMG_SavePNG(surface, file.string().c_str());
  // Freed before the result is tested, so the throw below does not leak it.
  SDL_FreeSurface(surface);
  if (saved != 0) {
    throw EngineError(SdlFailure("snapshot " + file.string()));
  }
}

SdlWindow::SdlWindow(const WindowSettings& settings)
{
  // The destructor shuts the video subsystem down, so a second window sharing it could not outlive
  // the first.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    throw EngineError("a window is open already");
  }
  // Keep SDL's own signal handlers off: the client ends cleanly on SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (settings.software) {
    // The window's own surface must not be a texture of a hidden accelerated renderer either
    // (which some drivers make for it): every pixel is drawn by the CPU on this thread.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!settings.videoDriver.empty()) {
    // Like the hints above, this has to be set before the subsystem starts, since SDL picks its
    // video driver there.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw EngineError(SdlFailure("no window can be opened"));
  }
  // Without a display SDL falls back on drivers that show nothing: only a test asks for them.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (settings.videoDriver.empty() && (driver == "offscreen" || driver == "dummy")) {
    // A constructor that throws gets no destructor call, so each failure from here on undoes by
    // hand what was already opened.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EngineError("no window can be opened: no display answers (SDL found only its " + driver + " driver)");
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 64), std::max(settings.height, 64), flags);
  if (window_ == nullptr) {
    // The reason is fetched before the clean-up, whose SDL calls may replace the stored error
    // text.
    const std::string reason = SdlFailure("no window can be opened");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EngineError(reason);
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  if (!settings.software) {
    Uint32 accelerated = SDL_RENDERER_ACCELERATED;
    if (settings.vsync) {
      accelerated |= SDL_RENDERER_PRESENTVSYNC;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, accelerated);
  }
  if (renderer_ == nullptr) {
    // Reached both when software drawing was asked for and when no accelerated renderer could be
    // made.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    const std::string reason = SdlFailure("no renderer for the window");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EngineError(reason);
  }
  // Zeroed first, so a failed query leaves the name null and rendererName_ empty.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name != nullptr ? info.name : "";
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SetIcon(settings.iconPath);
  base::Log::Info("window: " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                  " with the " + rendererName_ + " renderer on " + SDL_GetCurrentVideoDriver());
}

SdlWindow::~SdlWindow()
{
  // The renderer belongs to the window and the window to the video subsystem, hence this order.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetIcon(const std::filesystem::path& iconPath)
{
  SDL_Surface* icon = nullptr;
  // A path that does not exist falls through to the drawn icon silently; only a file that exists
  // but fails to load is worth a warning.
  if (!iconPath.empty() && std::filesystem::exists(iconPath)) {
    icon = IMG_Load(iconPath.string().c_str());
    if (icon == nullptr) {
      base::Log::Warning(SdlFailure("window icon " + iconPath.string() + " is not a picture"));
    }
  }
  if (icon == nullptr) {
    icon = DrawnIcon();
  }
  if (icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
  }
}

Vector2 SdlWindow::PixelSize() const
{
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    // Falls back on the size in points, which equals the pixel size on a display of ordinary
    // density.
    SDL_GetWindowSize(window_, &width, &height);
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 SdlWindow::PixelsPerPoint() const
{
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const Vector2 pixels = PixelSize();
  // A window 1280 points wide with 2560 pixels gives 2; a side of zero points gives 1 rather than
  // a division by zero.
  return {width > 0 ? pixels.x / static_cast<float>(width) : 1.0f, height > 0 ? pixels.y / static_cast<float>(height) : 1.0f};
}

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

Snapshot SdlWindow::ReadPixels() const
{
  Snapshot snapshot;
  const Vector2 size = PixelSize();
  snapshot.width = static_cast<int>(size.x);
  snapshot.height = static_cast<int>(size.y);
  snapshot.rgba.resize(static_cast<std::size_t>(snapshot.width) * static_cast<std::size_t>(snapshot.height) * 4);
  // The pitch of width * 4 packs the rows tightly, which At and SavePng rely on.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, snapshot.rgba.data(), snapshot.width * 4) != 0) {
    throw EngineError(SdlFailure("the window's pixels cannot be read"));
  }
  return snapshot;
}

}  // namespace engine
