#pragma once
// The touch model: pointer events at screen positions for up to two touches (the mouse is
// touch 0), queued by a front end and dispatched in order at one point of the frame (after
// the frame pumps, before Start and Update) against the layout the player last saw. Each
// event is hit-tested; the objects hit hear press, drag, drag-over, release and click (see
// TouchReceiver). Owned by the engine; main thread only. An event for a touch id outside 0..1
// is dropped with a warning, a second down of a touch releases it first (without a click),
// and a receiver that throws is logged and ends only that notification.
//
// Two touches down make a pinch (see PinchReceiver): every pinch receiver added here that is
// alive, active and enabled hears it, wherever the touches are; a receiver that is gone is
// dropped. A drag may take a touch over (a scroll view that moves with it): CancelClick keeps
// that touch's release from clicking what it went down on.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PinchReceiver.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class Component;
class GameObject;
class ScreenLayout;

class TouchInput {
public:
  static constexpr int kTouches = 2;

  void PointerDown(int touch, Vector2 position);
  void PointerMove(int touch, Vector2 position);
  void PointerUp(int touch, Vector2 position);

  // Runs the queued events now, in order. The engine calls it once a frame; a front end that
  // feeds a whole gesture outside the frame loop (the text front end) may call it at once.
  void Dispatch(const ScreenLayout& layout);

  // A pinch step that no fingers make (a wheel): the touches as if moving from 200 pixels apart
  // to 200 x `factor`, around `centre`. Queued and dispatched like the touches; a factor that is
  // not above 0 is dropped with a warning.
  void PinchBy(float factor, Vector2 centre);

  std::size_t Queued() const { return queue_.size(); }
  bool IsDown(int touch) const;
  // Where a touch that is down is now, or none when it is up.
  std::optional<Vector2> Position(int touch) const;
  // Where a touch that is down went down, or nullptr (also once that object is gone).
  GameObject* Pressed(int touch) const;
  // The touch's release clicks nothing (until it goes down again). No effect on a touch that is up.
  void CancelClick(int touch);
  bool IsPinching() const { return pinching_; }

  // Pinch receivers: components that are also PinchReceivers. Adding one twice adds it once.
  void AddPinchReceiver(Component& receiver);
  void RemovePinchReceiver(const Component& receiver);

private:
  enum class Phase { Down, Move, Up, PinchStep };
  struct Event {
    int touch;
    Phase phase;
    Vector2 position;
    float factor = 1;  // PinchStep only
  };
  struct State {
    bool down = false;
    bool clickCancelled = false;
    Vector2 position;
    Ref<GameObject> pressed;
    Ref<GameObject> hovered;
  };

  void Queue(int touch, Phase phase, Vector2 position);
  void Down(State& state, Touch touch, const Ref<GameObject>& target);
  void Move(State& state, const Touch& touch, const Ref<GameObject>& target);
  void Up(State& state, const Touch& touch, const Ref<GameObject>& target, bool click);
  // After each touch event: begins, moves or ends the pinch of the two touches.
  void FollowPinch(Phase phase);
  void NotifyPinch(const Pinch& pinch);

  std::array<State, kTouches> touches_;
  std::vector<Event> queue_;
  std::vector<Ref<Component>> pinchReceivers_;
  bool pinching_ = false;
  float pinchDistance_ = 0;
};

}  // namespace engine
