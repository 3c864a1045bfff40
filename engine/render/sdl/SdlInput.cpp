/*
 * Turns SDL events into touches, text edits and application hooks. Poll drains the queue through
 * Handle, then ends a quiet wheel pinch and matches SDL's text input to whether an input has the
 * focus. One gesture runs at a time: gesture_ says which touches are down, and EndGesture lifts
 * exactly those, so a new press or a pause leaves no finger behind. The pointer and pinch
 * positions are kept between events because a gesture may end without a position of its own.
 */
#include "engine/render/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/TouchInput.h"
#include "engine/render/sdl/SdlWindow.h"

namespace engine {

namespace {

// Half the distance between the two fingers when a pinch begins, in pixels.
constexpr float kPinchHalfSpan = 60;
// How far one notch of the wheel moves each finger.
constexpr float kWheelStep = 12;
constexpr std::uint32_t kWheelQuietMs = 250;

void Call(const std::function<void()>& hook)
{
  if (hook) {
    hook();
  }
}

}  // namespace

// The window and the touch input are held by reference and must outlive this object.
SdlInput::SdlInput(const SdlWindow& window, TouchInput& touches, Hooks hooks)
    : window_(window), touches_(touches), hooks_(std::move(hooks))
{
}

// With a density of 2, the window point (100, 50) becomes the screen pixel (200, 100).
Vector2 SdlInput::ToScreen(int x, int y) const
{
  const Vector2 density = window_.PixelsPerPoint();
  return {static_cast<float>(x) * density.x, static_cast<float>(y) * density.y};
}

void SdlInput::Poll()
{
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Handle(event);
  }
  // Unsigned subtraction gives the right gap even when SDL's millisecond counter wraps round to
  // zero.
  if (gesture_ == Gesture::WheelPinch && SDL_GetTicks() - lastWheel_ > kWheelQuietMs) {
    EndGesture();
  }
  // Text input only while an input takes it: an input method's window then shows only there.
  const bool wanted = entry_.HasTarget();
  // SDL's own state is compared too: SDL can have text input on before this class has asked for
  // it, while textInputOn_ starts out false.
  if (wanted != textInputOn_ || wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    textInputOn_ = wanted;
    if (wanted) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

void SdlInput::Handle(const SDL_Event& event)
{
  switch (event.type) {
  case SDL_QUIT:
    Call(hooks_.quit);
    break;
  case SDL_MOUSEBUTTONDOWN:
    if (event.button.button == SDL_BUTTON_LEFT) {
      Press(ToScreen(event.button.x, event.button.y),
            modifiersDown_ > 0 || (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
    }
    break;
  case SDL_MOUSEMOTION:
    Move(ToScreen(event.motion.x, event.motion.y));
    break;
  case SDL_MOUSEBUTTONUP:
    if (event.button.button == SDL_BUTTON_LEFT) {
      Release(ToScreen(event.button.x, event.button.y));
    }
    break;
  case SDL_MOUSEWHEEL:
    Wheel(event.wheel.preciseY);
    break;
  case SDL_TEXTINPUT:
    entry_.Insert(event.text.text);
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    Key(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Call(hooks_.resized);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(false);
      break;
    default:
      break;
    }
    break;
  default:
    break;
  }
}

void SdlInput::Key(int key, bool down, bool repeat)
{
  if (key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LSHIFT || key == SDLK_RSHIFT) {
    if (!repeat) {
      // Repeats are skipped, or one held key would count many times. The floor of zero covers a
      // key held while a pause reset the count: its later release would otherwise give -1 and hide
      // the next press.
      modifiersDown_ = std::max(0, modifiersDown_ + (down ? 1 : -1));
    }
    return;
  }
  if (!down) {
    return;
  }
  switch (key) {
  case SDLK_BACKSPACE:
    entry_.Backspace();
    break;
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    entry_.Submit();
    break;
  case SDLK_ESCAPE:
  case SDLK_AC_BACK:
    // A held key goes back once, whereas a held Backspace goes on erasing.
    if (!repeat) {
      Call(hooks_.back);
    }
    break;
  default:
    break;
  }
}

void SdlInput::SetPaused(bool paused)
{
  if (paused == paused_) {
    return;
  }
  paused_ = paused;
  // A finger does not stay on a screen that has gone to the background.
  if (paused) {
    EndGesture(true);
    modifiersDown_ = 0;
  }
  if (hooks_.pause) {
    hooks_.pause(paused);
  }
}

void SdlInput::Press(Vector2 at, bool modifier)
{
  entry_.EndEdit();
  // Ends a wheel pinch still waiting for its quiet time. It runs before pointer_ changes, since a
  // touch left down is lifted at the old position.
  EndGesture();
  pointer_ = at;
  pressedAt_ = at;
  if (!modifier) {
    gesture_ = Gesture::Touch;
    touches_.PointerDown(0, at);
    return;
  }
  gesture_ = Gesture::DragPinch;
  // A press at (300, 200) puts touch 0 at (240, 200) and touch 1 at (360, 200).
  pinchCentre_ = at;
  pinchOffset_ = {-kPinchHalfSpan, 0};
  touches_.PointerDown(0, {at.x + pinchOffset_.x, at.y + pinchOffset_.y});
  touches_.PointerDown(1, {at.x - pinchOffset_.x, at.y - pinchOffset_.y});
}

void SdlInput::PinchTo(Vector2 offset)
{
  pinchOffset_ = offset;
  touches_.PointerMove(0, {pinchCentre_.x + offset.x, pinchCentre_.y + offset.y});
  touches_.PointerMove(1, {pinchCentre_.x - offset.x, pinchCentre_.y - offset.y});
}

void SdlInput::Move(Vector2 at)
{
  pointer_ = at;
  if (gesture_ == Gesture::Touch) {
    touches_.PointerMove(0, at);
  } else if (gesture_ == Gesture::DragPinch) {
    // The drag moves touch 0 and its mirror image about a fixed centre. Dragging 20 to the left
    // makes the offset -80, so the span grows from 120 to 160.
    PinchTo({-kPinchHalfSpan + at.x - pressedAt_.x, at.y - pressedAt_.y});
  }
}

void SdlInput::Release(Vector2 at)
{
  pointer_ = at;
  if (gesture_ == Gesture::Touch) {
    gesture_ = Gesture::None;
    touches_.PointerUp(0, at);
  } else if (gesture_ == Gesture::DragPinch) {
    EndGesture();
  }
}

// Ignored while the button holds a gesture. The first step puts two fingers down about the pointer
// and later ones go on with the same pinch. One notch up takes the offset from -60 to -72; turning
// down stops at -4, with the fingers 8 pixels apart.
void SdlInput::Wheel(float steps)
{
  if (gesture_ == Gesture::Touch || gesture_ == Gesture::DragPinch || steps == 0) {
    return;
  }
  lastWheel_ = SDL_GetTicks();
  if (gesture_ == Gesture::None) {
    gesture_ = Gesture::WheelPinch;
    pinchCentre_ = pointer_;
    pinchOffset_ = {-kPinchHalfSpan, 0};
    touches_.PointerDown(0, {pointer_.x + pinchOffset_.x, pointer_.y});
    touches_.PointerDown(1, {pointer_.x - pinchOffset_.x, pointer_.y});
  }
  // Wheel up spreads the fingers (zooms in); they never cross.
  PinchTo({std::min(-4.0f, pinchOffset_.x - steps * kWheelStep), 0});
}

void SdlInput::EndGesture(bool cancel)
{
  const Vector2 away{-1e6f, -1e6f};
  switch (gesture_) {
  case Gesture::Touch:
    touches_.PointerUp(0, cancel ? away : pointer_);
    break;
  case Gesture::DragPinch:
  case Gesture::WheelPinch:
    touches_.PointerUp(0, cancel ? away : Vector2{pinchCentre_.x + pinchOffset_.x, pinchCentre_.y + pinchOffset_.y});
    touches_.PointerUp(1, cancel ? away : Vector2{pinchCentre_.x - pinchOffset_.x, pinchCentre_.y - pinchOffset_.y});
    break;
  case Gesture::None:
    break;
  }
  gesture_ = Gesture::None;
}

}  // namespace engine
