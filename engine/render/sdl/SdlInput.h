#pragma once
// The window's events, fed into the engine's one input path. The left mouse button is touch 0
// (press, drag, release); the wheel, or a drag with Ctrl or Shift held, is a two-touch pinch
// about the pointer (touch 0 and touch 1 moving apart or together; a wheel pinch ends a
// quarter of a second after the wheel stops). Typed text goes to the focused input through
// SDL's text input (an input method works), Backspace takes a character off, Enter ends the
// edit; an edit also ends before the next press. Escape (or a device's back key) is the back
// button; losing the focus or being minimised pauses the application, coming back resumes it;
// closing the window quits. Positions are turned from the window's points into screen pixels.
// Main thread only.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/TextEntry.h"

union SDL_Event;

namespace engine {

class SdlWindow;
class TouchInput;

class SdlInput {
public:
  struct Hooks {
    std::function<void()> back;
    std::function<void(bool paused)> pause;
    std::function<void()> quit;
    std::function<void()> resized;
  };

  SdlInput(const SdlWindow& window, TouchInput& touches, Hooks hooks);

  // Handles every event SDL has queued, then ends a wheel pinch that has gone quiet.
  void Poll();
  void Handle(const SDL_Event& event);
  bool Paused() const { return paused_; }

private:
  enum class Gesture { None, Touch, DragPinch, WheelPinch };

  Vector2 ToScreen(int x, int y) const;
  void Press(Vector2 at, bool modifier);
  void Move(Vector2 at);
  void Release(Vector2 at);
  void Wheel(float steps);
  // Lifts the fingers; a cancelled gesture lifts them off the screen, so nothing is clicked.
  void EndGesture(bool cancel = false);
  void SetPaused(bool paused);
  void PinchTo(Vector2 offset);
  void Key(int key, bool down, bool repeat);

  const SdlWindow& window_;
  TouchInput& touches_;
  Hooks hooks_;
  TextEntry entry_;
  Gesture gesture_ = Gesture::None;
  Vector2 pointer_;
  Vector2 pinchCentre_;
  Vector2 pinchOffset_;  // touch 0 is at centre + offset, touch 1 at centre - offset
  Vector2 pressedAt_;
  std::uint32_t lastWheel_ = 0;
  int modifiersDown_ = 0;  // Ctrl and Shift keys held, as the key events tell
  bool paused_ = false;
  bool textInputOn_ = false;
};

}  // namespace engine
