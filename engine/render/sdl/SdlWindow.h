#pragma once
// One SDL window with its 2D renderer: accelerated where the system has one (with vsync when
// asked), SDL's software renderer otherwise or when asked. Owns SDL's video subsystem for its
// life (one window per process). The window's size in pixels follows resizes and the display's
// density; what the renderer draws is read back as a Snapshot. Main thread only. Opening
// throws EngineError with SDL's reason when no window can be had (no display, no driver).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/sdl/WindowSettings.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Pixels read back from the renderer: RGBA, rows top to bottom.
struct Snapshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  // The pixel at (x, y); a transparent black one outside the picture.
  Pixel At(int x, int y) const;
  // Writes a PNG; throws EngineError when the file cannot be written.
  void SavePng(const std::filesystem::path& file) const;
};

class SdlWindow {
public:
  explicit SdlWindow(const WindowSettings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  // SDL's name of the renderer ("software", "opengl" ...).
  const std::string& RendererName() const { return rendererName_; }
  bool IsSoftware() const { return rendererName_ == "software"; }

  // The drawable size in pixels (larger than the window's points on a dense display).
  Vector2 PixelSize() const;
  // Pixels per point of the window, for turning mouse positions into screen pixels.
  Vector2 PixelsPerPoint() const;
  // Asks for a new size in points, as a player dragging the window's edge would.
  void Resize(int width, int height);
  // The pixels drawn so far in this frame (call before the frame is presented).
  Snapshot ReadPixels() const;

private:
  void SetIcon(const std::filesystem::path& iconPath);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string rendererName_;
};

}  // namespace engine
