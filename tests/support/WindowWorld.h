#pragma once
// The 1280x720 UI world of UiWorld shown in a real window of the window back end, on SDL's
// offscreen video driver (no display needed). Frame() lays the world out and draws it now,
// without running a frame, and reads back what was drawn; Backdrop() is what an empty screen
// shows, the reference of the probes.
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/WindowFrontEnd.h"
#include "support/UiWorld.h"

namespace lumo::test {

inline engine::WindowSettings OffscreenWindow(int width = 1280, int height = 720)
{
  engine::WindowSettings settings;
  settings.videoDriver = "offscreen";
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  // What a machine without a graphics device has, the same on every one of them.
  settings.software = true;
  settings.audio = false;
  settings.fontPath = engine::WindowSettings::DefaultFontPath();
  return settings;
}

// How far apart two pixels are, 0 to 255 in the channel that differs most.
inline int Difference(engine::Snapshot::Pixel a, engine::Snapshot::Pixel b)
{
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class WindowWorld : public UiWorld {
public:
  // `back`: what the window's back button does.
  explicit WindowWorld(std::function<void()> back = {}) : front(engine, OffscreenWindow(), std::move(back))
  {
    backdrop = Frame();
  }

  engine::Snapshot Frame()
  {
    engine.UpdateLayout();
    front.Renderer().Draw(engine.Layout());
    return front.Window().ReadPixels();
  }

  // Pixels of `rect` (shrunk by `inset` on each side) that differ from the backdrop.
  int Drawn(const engine::Snapshot& frame, const engine::ScreenRect& rect, int inset = 0) const
  {
    int drawn = 0;
    for (int y = static_cast<int>(rect.y) + inset; y < static_cast<int>(rect.y + rect.height) - inset; ++y) {
      for (int x = static_cast<int>(rect.x) + inset; x < static_cast<int>(rect.x + rect.width) - inset; ++x) {
        drawn += Difference(frame.At(x, y), backdrop.At(x, y)) > 12 ? 1 : 0;
      }
    }
    return drawn;
  }

  engine::WindowFrontEnd front;
  engine::Snapshot backdrop;
};

}  // namespace lumo::test
