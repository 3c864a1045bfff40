#pragma once
// Press, release, click, drag and drag-over listeners set in code on any object that has a
// touch box (a widget of its own, its children's widgets, or a BoxCollider). Get() adds the
// listener to an object that has none. A listener that throws is logged by the touch model
// and ends only that notification.
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class UIEventListener : public Component, public TouchReceiver {
public:
  using Listener = std::function<void(const Touch&)>;

  Listener onPress;
  Listener onRelease;
  Listener onClick;
  Listener onDrag;
  Listener onDragOver;

  static UIEventListener* Get(GameObject& object);

  void OnPress(const Touch& touch) override { Call(onPress, touch); }
  void OnRelease(const Touch& touch) override { Call(onRelease, touch); }
  void OnClick(const Touch& touch) override { Call(onClick, touch); }
  void OnDrag(const Touch& touch) override { Call(onDrag, touch); }
  void OnDragOver(const Touch& touch) override { Call(onDragOver, touch); }

private:
  static void Call(const Listener& listener, const Touch& touch)
  {
    if (listener) {
      // A copy: the listener may replace itself.
      const Listener call = listener;
      call(touch);
    }
  }
};

}  // namespace engine
