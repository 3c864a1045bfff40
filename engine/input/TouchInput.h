#pragma once
// The touch model: pointer events at screen positions for up to two touches (the mouse is
// touch 0), queued by a front end and dispatched in order at one point of the frame (after
// the frame pumps, before Start and Update) against the layout the player last saw. Each
// event is hit-tested; the objects hit hear press, drag, drag-over, release and click (see
// TouchReceiver). Owned by the engine; main thread only. An event for a touch id outside 0..1
// is dropped with a warning, a second down of a touch releases it first (without a click),
// and a receiver that throws is logged and ends only that notification.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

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

  std::size_t Queued() const { return queue_.size(); }
  bool IsDown(int touch) const;
  // Where a touch that is down went down, or nullptr (also once that object is gone).
  GameObject* Pressed(int touch) const;

private:
  enum class Phase { Down, Move, Up };
  struct Event {
    int touch;
    Phase phase;
    Vector2 position;
  };
  struct State {
    bool down = false;
    Vector2 position;
    Ref<GameObject> pressed;
    Ref<GameObject> hovered;
  };

  void Queue(int touch, Phase phase, Vector2 position);
  void Down(State& state, Touch touch, const Ref<GameObject>& target);
  void Move(State& state, const Touch& touch, const Ref<GameObject>& target);
  void Up(State& state, const Touch& touch, const Ref<GameObject>& target, bool click);

  std::array<State, kTouches> touches_;
  std::vector<Event> queue_;
};

}  // namespace engine
