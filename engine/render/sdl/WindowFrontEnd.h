#pragma once
// The window front end of an engine: opens the SdlWindow, makes its SdlRenderer the engine's
// render back end, keeps engine::Screen at the window's size in pixels (so the UI root and the
// canvas scalers follow resizes and the display's density), and feeds the window's events
// into the engine at the start of every frame (SdlInput): touches, typing, pause and resume
// (Engine::SetPaused), quit (Engine::Quit), and the back button, whose meaning the
// application gives (`back`; none: nothing happens). Sound goes to the SDL_mixer device when
// the system has an audio device, else the engine's null device stays and the game goes on
// silent. It must be destroyed before its engine; it then takes its renderer and its sound off
// the engine and gives the screen size back to the settings. Main thread only; throws
// EngineError when no window or font can be had.
#include <functional>
#include <memory>

#include "engine/render/sdl/SdlInput.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/render/sdl/WindowSettings.h"

namespace engine {

class AudioDevice;
class Engine;
class SdlRenderer;

class WindowFrontEnd {
public:
  WindowFrontEnd(Engine& engine, const WindowSettings& settings, std::function<void()> back = {});
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  SdlWindow& Window() { return *window_; }
  SdlRenderer& Renderer() { return *renderer_; }
  SdlInput& Input() { return *input_; }
  // The mixer, or nullptr when the null device plays.
  AudioDevice* Audio() { return audio_; }

private:
  struct Alive {};

  Engine& engine_;
  std::unique_ptr<SdlWindow> window_;
  SdlRenderer* renderer_ = nullptr;  // owned by the engine while this front end lives
  AudioDevice* audio_ = nullptr;      // likewise; none when the null device stayed
  std::unique_ptr<SdlInput> input_;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace engine
