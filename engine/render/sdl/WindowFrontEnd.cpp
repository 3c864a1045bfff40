/*
 * Ties a window to an engine for as long as the front end lives. Construction opens the window,
 * hands renderer and mixer to the engine, then routes input through hooks polled by a frame pump.
 * Destruction silences the pump and takes both devices back.
 */
#include "engine/render/sdl/WindowFrontEnd.h"

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/device/Screen.h"
#include "engine/render/sdl/SdlMixerDevice.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

WindowFrontEnd::WindowFrontEnd(Engine& engine, const WindowSettings& settings, std::function<void()> back)
    : engine_(engine), window_(std::make_unique<SdlWindow>(settings))
{
  auto renderer = std::make_unique<SdlRenderer>(*window_, settings.fontPath);
  // The plain pointer is kept before ownership moves to the engine; the destructor compares it
  // with the engine's current renderer.
  renderer_ = renderer.get();
  engine_.SetRenderer(std::move(renderer));
  Screen::SetSize(window_->PixelSize());
  if (settings.audio) {
    try {
      auto mixer = std::make_unique<SdlMixerDevice>(settings.audioDriver);
      audio_ = mixer.get();
      engine_.SetAudio(std::move(mixer));
    } catch (const EngineError& e) {
      base::Log::Warning(std::string(e.what()) + "; the game goes on without sound");
    }
  }
  SdlInput::Hooks hooks;
  hooks.back = std::move(back);
  hooks.pause = [this](bool paused) { engine_.SetPaused(paused); };
  hooks.quit = [this] { engine_.Quit(); };
  hooks.resized = [this] { Screen::SetSize(window_->PixelSize()); };
  input_ = std::make_unique<SdlInput>(*window_, engine_.Touches(), std::move(hooks));
  // The engine keeps its pumps for its whole life: this one goes quiet with the front end.
  engine_.AddFramePump([this, alive = std::weak_ptr<Alive>(alive_)] {
    if (!alive.expired()) {
      input_->Poll();
    }
  });
}

WindowFrontEnd::~WindowFrontEnd()
{
  alive_.reset();
  // Only a renderer that is still ours is removed, so one set later by someone else stays. The
  // members are destroyed after this body, so the window is still open here.
  if (engine_.Renderer() == renderer_) {
    engine_.SetRenderer(nullptr);
  }
  if (audio_ != nullptr && &engine_.Audio() == audio_) {
    engine_.SetAudio(nullptr);
  }
  Screen::ResetSize();
}

}  // namespace engine
