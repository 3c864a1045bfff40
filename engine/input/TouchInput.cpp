#include "engine/input/TouchInput.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "base/Log.h"
#include "engine/input/HitTest.h"

namespace engine {

namespace {

// Calls `notify` on every receiver of `object` that was active and enabled when the touch
// landed. The receivers are collected first: a notification may add or remove components,
// destroy the object or hide it. A receiver that an earlier one hid still hears it (a button
// that closes its own panel, and the sound beside it); one that is gone, or that was switched
// off itself, does not.
template <class F>
void Notify(GameObject* object, const char* what, F&& notify)
{
  if (object == nullptr) {
    return;
  }
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object->Components()) {
    if (component->isActiveAndEnabled() && TouchReceiver::Listening(*component) != nullptr) {
      receivers.emplace_back(component.get());
    }
  }
  const std::string where = object->Name() + "." + what;
  for (const Ref<Component>& receiver : receivers) {
    Component* alive = receiver.Get();
    if (alive == nullptr || !alive->enabled()) {
      continue;
    }
    RunGuarded(where, [&] { notify(*TouchReceiver::Listening(*alive)); });
  }
}

}  // namespace

void TouchInput::PointerDown(int touch, Vector2 position) { Queue(touch, Phase::Down, position); }
void TouchInput::PointerMove(int touch, Vector2 position) { Queue(touch, Phase::Move, position); }
void TouchInput::PointerUp(int touch, Vector2 position) { Queue(touch, Phase::Up, position); }

void TouchInput::Queue(int touch, Phase phase, Vector2 position)
{
  if (touch < 0 || touch >= kTouches) {
    base::Log::Warning("touch " + std::to_string(touch) + " dropped: only touches 0 and 1 are followed");
    return;
  }
  queue_.push_back({touch, phase, position});
}

void TouchInput::PinchBy(float factor, Vector2 centre)
{
  if (!(factor > 0) || factor == std::numeric_limits<float>::infinity()) {
    base::Log::Warning("pinch step of factor " + std::to_string(factor) + " dropped");
    return;
  }
  queue_.push_back({0, Phase::PinchStep, centre, factor});
}

std::optional<Vector2> TouchInput::Position(int touch) const
{
  if (!IsDown(touch)) {
    return std::nullopt;
  }
  return touches_[static_cast<std::size_t>(touch)].position;
}

void TouchInput::CancelClick(int touch)
{
  if (IsDown(touch)) {
    touches_[static_cast<std::size_t>(touch)].clickCancelled = true;
  }
}

void TouchInput::AddPinchReceiver(Component& receiver)
{
  for (const Ref<Component>& known : pinchReceivers_) {
    if (known.Get() == &receiver) {
      return;
    }
  }
  pinchReceivers_.emplace_back(&receiver);
}

void TouchInput::RemovePinchReceiver(const Component& receiver)
{
  std::erase_if(pinchReceivers_, [&](const Ref<Component>& known) {
    return known.Get() == nullptr || known.Get() == &receiver;
  });
}

bool TouchInput::IsDown(int touch) const
{
  return touch >= 0 && touch < kTouches && touches_[static_cast<std::size_t>(touch)].down;
}

GameObject* TouchInput::Pressed(int touch) const
{
  return IsDown(touch) ? touches_[static_cast<std::size_t>(touch)].pressed.Get() : nullptr;
}

void TouchInput::Dispatch(const ScreenLayout& layout)
{
  if (queue_.empty()) {
    return;
  }
  // Swapped out first: a receiver may queue events of its own, which wait for the next dispatch.
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& event : events) {
    if (event.phase == Phase::PinchStep) {
      constexpr float kWheelSpread = 200;
      NotifyPinch({Pinch::Phase::Moved, kWheelSpread, kWheelSpread * event.factor, event.position});
      continue;
    }
    State& state = touches_[static_cast<std::size_t>(event.touch)];
    Touch touch;
    touch.id = event.touch;
    touch.position = event.position;
    touch.delta = state.down ? Vector2{event.position.x - state.position.x, event.position.y - state.position.y}
                             : Vector2{};
    touch.pressed = state.pressed.Get();
    const Ref<GameObject> target = HitTest::At(layout, event.position).target;
    switch (event.phase) {
      case Phase::Down:
        if (state.down) {
          Up(state, touch, nullptr, false);
          touch.delta = {};
        }
        Down(state, touch, target);
        break;
      case Phase::Move:
        Move(state, touch, target);
        break;
      case Phase::Up:
        Up(state, touch, target, true);
        break;
      case Phase::PinchStep:
        break;
    }
    state.position = event.position;
    FollowPinch(event.phase);
  }
}

void TouchInput::FollowPinch(Phase phase)
{
  const State& first = touches_[0];
  const State& second = touches_[1];
  const bool both = first.down && second.down;
  if (!both) {
    if (pinching_) {
      pinching_ = false;
      NotifyPinch({Pinch::Phase::Ended, pinchDistance_, pinchDistance_, {}});
    }
    return;
  }
  const float distance = std::hypot(second.position.x - first.position.x, second.position.y - first.position.y);
  const Vector2 centre{(first.position.x + second.position.x) / 2, (first.position.y + second.position.y) / 2};
  // A touch that goes down again while the other is down starts the pinch anew from where they are.
  if (!pinching_ || phase == Phase::Down) {
    pinching_ = true;
    pinchDistance_ = distance;
    NotifyPinch({Pinch::Phase::Began, distance, distance, centre});
    return;
  }
  if (phase == Phase::Move) {
    const float before = pinchDistance_;
    pinchDistance_ = distance;
    NotifyPinch({Pinch::Phase::Moved, before, distance, centre});
  }
}

void TouchInput::NotifyPinch(const Pinch& pinch)
{
  std::erase_if(pinchReceivers_, [](const Ref<Component>& receiver) { return receiver.Get() == nullptr; });
  // A copy: a receiver may add or remove receivers.
  const std::vector<Ref<Component>> receivers = pinchReceivers_;
  for (const Ref<Component>& receiver : receivers) {
    Component* alive = receiver.Get();
    auto* listener = dynamic_cast<PinchReceiver*>(alive);
    if (listener == nullptr || !alive->isActiveAndEnabled()) {
      continue;
    }
    RunGuarded(alive->gameObject().Name() + ".OnPinch", [&] { listener->OnPinch(pinch); });
  }
}

void TouchInput::Down(State& state, Touch touch, const Ref<GameObject>& target)
{
  state.down = true;
  state.clickCancelled = false;
  state.pressed = target;
  state.hovered = target;
  touch.pressed = target.Get();
  Notify(target.Get(), "OnPress", [&](TouchReceiver& receiver) { receiver.OnPress(touch); });
}

void TouchInput::Move(State& state, const Touch& touch, const Ref<GameObject>& target)
{
  if (!state.down) {
    return;  // a pointer moving without a press (a mouse hovering) touches nothing
  }
  if (touch.delta.x != 0 || touch.delta.y != 0) {
    Notify(state.pressed.Get(), "OnDrag", [&](TouchReceiver& receiver) { receiver.OnDrag(touch); });
  }
  if (target.Get() != state.hovered.Get()) {
    state.hovered = target;
    Notify(target.Get(), "OnDragOver", [&](TouchReceiver& receiver) { receiver.OnDragOver(touch); });
  }
}

void TouchInput::Up(State& state, const Touch& touch, const Ref<GameObject>& target, bool click)
{
  if (!state.down) {
    return;
  }
  const Ref<GameObject> pressed = state.pressed;
  click = click && !state.clickCancelled;
  state.down = false;
  state.clickCancelled = false;
  state.pressed.Reset();
  state.hovered.Reset();
  Notify(pressed.Get(), "OnRelease", [&](TouchReceiver& receiver) { receiver.OnRelease(touch); });
  // The release may have destroyed or hidden it: click only what is still there.
  GameObject* clicked = pressed.Get();
  if (click && clicked != nullptr && clicked == target.Get() && clicked->activeInHierarchy()) {
    Notify(clicked, "OnClick", [&](TouchReceiver& receiver) { receiver.OnClick(touch); });
  }
}

}  // namespace engine
