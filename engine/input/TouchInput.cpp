#include "engine/input/TouchInput.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "base/Log.h"
#include "engine/input/HitTest.h"

namespace engine {

namespace {

// Calls `notify` on every enabled receiver of `object`. The receivers are collected first: a
// notification may add or remove components, or destroy the object.
template <class F>
void Notify(GameObject* object, const char* what, F&& notify)
{
  if (object == nullptr) {
    return;
  }
  std::vector<Ref<Component>> receivers;
  for (const auto& component : object->Components()) {
    if (component->isActiveAndEnabled() && dynamic_cast<TouchReceiver*>(component.get()) != nullptr) {
      receivers.emplace_back(component.get());
    }
  }
  const std::string where = object->Name() + "." + what;
  for (const Ref<Component>& receiver : receivers) {
    Component* alive = receiver.Get();
    if (alive == nullptr || !alive->isActiveAndEnabled()) {
      continue;
    }
    RunGuarded(where, [&] { notify(*dynamic_cast<TouchReceiver*>(alive)); });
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
    }
    state.position = event.position;
  }
}

void TouchInput::Down(State& state, Touch touch, const Ref<GameObject>& target)
{
  state.down = true;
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
  state.down = false;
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
