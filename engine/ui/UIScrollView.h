#pragma once
// Scrolls the content of its panel (the UIPanel on the same object, which should clip) under
// the panel's clip window. The content is the panel's children; touches reach the view through
// a UIDragScrollView on the content (or on a backdrop). A drag moves the content with the
// finger along `movement` ("Horizontal", "Vertical" or "Unrestricted") once it has gone
// kDragThreshold pixels; from then on that touch's release clicks nothing. On release the
// content coasts on with the speed of the last tenth of a second (times `momentumAmount`; a
// drag given all at once has no speed), slowing down, and, with `restrictWithinPanel`, springs
// back so it covers the window with no gap at the start or the end; content smaller than the
// window goes back to its start. With a UICenterOnChild below it, the release centres a child
// instead. While a second touch is down (a pinch) the view holds still.
//
// The view moves its panel and the clip offset the other way (SpringPanel::MovePanel): the start
// is the content's left edge on the window's left edge, its top on the window's top. Without a
// clip size the content is not kept within anything and the start is where the panel was when
// the view woke. Without a panel on its object it logs once and does nothing. Main thread only.
//
// Template props: "movement", "momentumAmount", "restrictWithinPanel", "springStrength".
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class UICenterOnChild;
class UIPanel;
struct Touch;

class UIScrollView : public Component {
public:
  static constexpr float kDragThreshold = 8;  // screen pixels a touch moves before it scrolls

  std::string movement = "Horizontal";
  float momentumAmount = 1;
  bool restrictWithinPanel = true;
  float springStrength = 13;  // of the spring back within bounds
  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;

  void Bind(Binder& binder) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // The touch path, from UIDragScrollView. Only the touch that pressed first moves the view.
  void Press(const Touch& touch);
  void Drag(const Touch& touch);
  void Release(const Touch& touch);

  // Moves the content by `offset` in the panel's parent's units (the window stays).
  void MoveRelative(Vector3 offset);
  // Moves the content by `units` along its main axis towards its end (negative: its start), as a
  // wheel would, then keeps it within bounds at once.
  void Scroll(float units);
  // Puts the content at its start at once; stops any coasting or spring.
  void ResetPosition();
  // Moves the content back within bounds (see above): at once, or with the spring. False when it
  // was within them already (or there is nothing to keep it within).
  bool RestrictWithinBounds(bool instant);

  // The content's box and the window, in the panel's units. The window is empty without a clip.
  UIGeometry::Box Bounds() const;
  UIGeometry::Box ViewBox() const;
  bool CanMoveHorizontally() const;
  bool CanMoveVertically() const;
  bool IsDragging() const { return dragging_; }
  // The speed the content coasts at, panel-parent units per second.
  Vector3 Velocity() const { return velocity_; }
  // Where the content would come to rest if it coasted on from here, relative to where it is
  // (panel units): what a paging child picks its page by.
  Vector2 CoastingDistance() const;

private:
  friend class UICenterOnChild;

  struct Sample {
    float time;
    Vector2 moved;  // panel-parent units since the press
  };

  UIPanel* Panel() const;
  Vector2 MaskAxes(Vector2 offset) const;
  void MoveByScreen(Vector2 pixels);
  Vector2 ParentPixelsPerUnit() const;
  Vector3 SpeedAtRelease() const;
  void EndPress();
  // The move that brings the content within bounds, panel units; `toStart` for the start.
  Vector2 ConstrainOffset(bool toStart) const;
  void Coast();

  // Where the panel was when the view first looked: the start of no content.
  Vector3 Rest();
  Vector3 ScaleOf(Vector2 panelUnits) const;

  Ref<UICenterOnChild> centerOnChild_;
  Vector3 restPosition_;
  bool hasRest_ = false;
  bool pressed_ = false;
  bool dragging_ = false;
  int dragTouch_ = -1;
  Vector2 pending_;
  Vector2 moved_;
  std::deque<Sample> samples_;
  Vector3 velocity_;
  bool warned_ = false;
};

}  // namespace engine
