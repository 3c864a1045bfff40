/*
 * Moves a panel's content from touches, from code and by its own momentum. Press, Drag and Release
 * follow one finger and gather timed samples of its travel; EndPress turns those into a speed,
 * which Update spends through Coast frame by frame. Moves made here at once go through
 * MoveRelative, while a spring handles the gradual return to the bounds, so coasting and spring
 * are stopped before another motion takes over. Offsets are worked out in panel units or screen
 * pixels and converted to the units of the panel's parent before they are applied.
 */
#include "engine/ui/UIScrollView.h"

#include <cmath>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/input/TouchReceiver.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UICenterOnChild.h"
#include "engine/ui/UIPanel.h"

namespace engine {

namespace {

constexpr float kSpeedWindow = 0.1f;  // seconds of drag the release speed is read over
constexpr float kCoastDecay = 5;      // per second: the speed falls to e^-5 in a second
constexpr float kCoastStop = 5;       // units per second below which coasting ends
constexpr float kNoMove = 0.01f;      // units: closer than this is there

// Serves for distances and for speeds; one axis over the limit is enough, and z is not looked at.
bool Moves(Vector3 v) { return std::fabs(v.x) >= kNoMove || std::fabs(v.y) >= kNoMove; }

}  // namespace

void UIScrollView::Bind(Binder& binder)
{
  binder.Value("movement", movement);
  binder.Value("momentumAmount", momentumAmount);
  binder.Value("restrictWithinPanel", restrictWithinPanel);
  binder.Value("springStrength", springStrength);
}

void UIScrollView::Awake()
{
  // Called for its side effect: it records the starting position before anything here has moved
  // the panel.
  Rest();
  if (movement != "Horizontal" && movement != "Vertical" && movement != "Unrestricted") {
    base::Log::Warning("scroll view " + gameObject().Path() + ": unknown movement " + movement +
                       ", moves horizontally");
  }
  // The result is dropped; the call reports a missing panel at wake-up instead of at the first
  // touch.
  Panel();
}

Vector3 UIScrollView::Rest()
{
  // The first call fixes the position for good. Code that moves the panel calls this beforehand,
  // so a view moved before Awake still remembers where it began.
  if (!hasRest_) {
    hasRest_ = true;
    restPosition_ = transform().localPosition;
  }
  return restPosition_;
}

UIPanel* UIScrollView::Panel() const
{
  UIPanel* panel = gameObject().GetComponent<UIPanel>();
  if (panel == nullptr && !warned_) {
    const_cast<UIScrollView*>(this)->warned_ = true;
    base::Log::Error("scroll view " + gameObject().Path() + " has no panel on its object: it does not scroll");
  }
  return panel;
}

// Tests for "Vertical" alone, so an unknown `movement` scrolls horizontally, as the warning in
// Awake says.
bool UIScrollView::CanMoveHorizontally() const { return movement != "Vertical"; }

bool UIScrollView::CanMoveVertically() const { return movement == "Vertical" || movement == "Unrestricted"; }

Vector2 UIScrollView::MaskAxes(Vector2 offset) const
{
  return {CanMoveHorizontally() ? offset.x : 0, CanMoveVertically() ? offset.y : 0};
}

// Panel units become parent units through the panel's own scale: 100 units at scale 0.5 move the
// panel by 50.
Vector3 UIScrollView::ScaleOf(Vector2 panelUnits) const
{
  const Vector3& scale = transform().localScale;
  return {panelUnits.x * scale.x, panelUnits.y * scale.y, 0};
}

UIGeometry::Box UIScrollView::Bounds() const { return UIGeometry::ContentOf(gameObject()); }

UIGeometry::Box UIScrollView::ViewBox() const
{
  UIGeometry::Box box;
  const UIPanel* panel = gameObject().GetComponent<UIPanel>();
  // The negated comparisons also turn away a NaN clip size, which `<= 0` would let through.
  if (panel == nullptr || !(panel->clipWidth > 0) || !(panel->clipHeight > 0)) {
    return box;
  }
  box.Add(Vector2{panel->clipOffset.x - panel->clipWidth / 2, panel->clipOffset.y - panel->clipHeight / 2});
  box.Add(Vector2{panel->clipOffset.x + panel->clipWidth / 2, panel->clipOffset.y + panel->clipHeight / 2});
  return box;
}

void UIScrollView::Press(const Touch& touch)
{
  if (Panel() == nullptr) {
    return;
  }
  TouchInput& touches = Engine::Require().Touches();
  // Another finger takes over once the holding one is no longer down, even if its release never
  // arrived here.
  if (pressed_ && touch.id != dragTouch_ && touches.IsDown(dragTouch_)) {
    return;  // the first finger holds the view
  }
  Rest();
  pressed_ = true;
  dragging_ = false;
  dragTouch_ = touch.id;
  pending_ = {};
  moved_ = {};
  samples_.clear();
  // A zero sample at the moment of the press gives the speed calculation a starting point.
  samples_.push_back({Time::time(), {}});
  // Touching a coasting or springing view catches it where it is.
  velocity_ = {};
  SpringPanel::Stop(gameObject());
}

void UIScrollView::Drag(const Touch& touch)
{
  if (!pressed_ || touch.id != dragTouch_) {
    return;
  }
  TouchInput& touches = Engine::Require().Touches();
  // Takes the two touch ids to be 0 and 1, so `1 - id` is the other finger.
  if (touches.IsDown(1 - touch.id)) {
    return;  // two fingers pinch, they do not scroll
  }
  if (dragging_) {
    MoveByScreen(touch.delta);
    return;
  }
  pending_ = {pending_.x + touch.delta.x, pending_.y + touch.delta.y};
  // Travel across the scroll axis does not count: on a horizontal view a move of (3, 20) measures
  // 3, short of the threshold of 8.
  const Vector2 along = MaskAxes({pending_.x, pending_.y});
  if (std::hypot(along.x, along.y) < kDragThreshold) {
    return;
  }
  dragging_ = true;
  touches.CancelClick(touch.id);
  if (onDragStarted) {
    const auto started = onDragStarted;
    started();
  }
  // Applies the whole travel gathered so far, threshold included, so the content catches up with
  // the finger.
  MoveByScreen(pending_);
}

void UIScrollView::Release(const Touch& touch)
{
  if (!pressed_ || touch.id != dragTouch_) {
    return;
  }
  EndPress();
}

void UIScrollView::EndPress()
{
  // The press state is cleared before the callback, so a listener that asks IsDragging() already
  // gets false.
  pressed_ = false;
  const bool dragged = dragging_;
  dragging_ = false;
  if (!dragged) {
    samples_.clear();
    return;
  }
  // Must come before the samples are cleared, since the speed is read from them.
  velocity_ = momentumAmount > 0 ? SpeedAtRelease() : Vector3{};
  velocity_ = {velocity_.x * momentumAmount, velocity_.y * momentumAmount, 0};
  samples_.clear();
  if (onDragFinished) {
    const auto finished = onDragFinished;
    finished();
  }
  UICenterOnChild* centre = centerOnChild_.Get();
  if (centre != nullptr && centre->isActiveAndEnabled()) {
    // The speed is cleared after this call, not before, so CoastingDistance() still reflects the
    // release while a child is being chosen.
    centre->Recenter();
    velocity_ = {};
    return;
  }
  // Once a spring has begun, the coasting speed has to go, or both would move the panel.
  if (restrictWithinPanel && RestrictWithinBounds(false)) {
    velocity_ = {};
  }
}

// The panel's position is in its parent's units. Without a parent the panel's own scale is divided
// out: 2 pixels per unit at scale 0.5 gives 4. A scale of 0 leaves the figure undivided.
Vector2 UIScrollView::ParentPixelsPerUnit() const
{
  if (const GameObject* parent = gameObject().Parent()) {
    return UIGeometry::PixelsPerUnit(*parent);
  }
  const Vector2 own = UIGeometry::PixelsPerUnit(gameObject());
  const Vector3& scale = transform().localScale;
  return {scale.x != 0 ? own.x / scale.x : own.x, scale.y != 0 ? own.y / scale.y : own.y};
}

void UIScrollView::MoveByScreen(Vector2 pixels)
{
  const Vector2 perUnit = ParentPixelsPerUnit();
  if (!(perUnit.x != 0) || !(perUnit.y != 0)) {
    return;
  }
  // Screen y grows down, units grow up.
  const Vector2 offset = MaskAxes({pixels.x / perUnit.x, -pixels.y / perUnit.y});
  MoveRelative({offset.x, offset.y, 0});
  moved_ = {moved_.x + offset.x, moved_.y + offset.y};
  samples_.push_back({Time::time(), moved_});
  // Only the last part of the drag sets the speed: keep the window and the sample before it.
  while (samples_.size() > 2 && samples_[1].time < Time::time() - kSpeedWindow) {
    samples_.pop_front();
  }
}

// Divides the travel in the window by its time, with the sample just before the window standing
// for the position at its start. At time 1.0, samples of 10 at 0.85, 30 at 0.95 and 50 at 1.0 give
// (50 - 10) / 0.1 = 400 units per second.
Vector3 UIScrollView::SpeedAtRelease() const
{
  if (samples_.empty()) {
    return {};
  }
  const float now = Time::time();
  const float windowStart = now - kSpeedWindow;
  std::size_t first = 0;
  while (first < samples_.size() && samples_[first].time < windowStart) {
    ++first;
  }
  if (first == samples_.size()) {
    return {};  // the finger stood still for the whole window
  }
  const Sample& from = first > 0 ? samples_[first - 1] : samples_[first];
  const float span = now - std::max(from.time, windowStart);
  if (!(span > 1e-4f)) {
    return {};  // given all at once: no speed to tell
  }
  const Sample& last = samples_.back();
  return {(last.moved.x - from.moved.x) / span, (last.moved.y - from.moved.y) / span, 0};
}

void UIScrollView::MoveRelative(Vector3 offset)
{
  if (Panel() == nullptr) {
    return;
  }
  Rest();
  SpringPanel::MovePanel(gameObject(), offset);
}

void UIScrollView::Scroll(float units)
{
  // An infinite or NaN distance would spoil the panel's position for good, so it is dropped.
  if (Panel() == nullptr || !std::isfinite(units)) {
    return;
  }
  SpringPanel::Stop(gameObject());
  velocity_ = {};
  // Towards the end: a vertical list's later rows come up from below, a row's later cells from
  // the right.
  const Vector3 offset = CanMoveVertically() ? Vector3{0, units, 0} : Vector3{-units, 0, 0};
  MoveRelative(offset);
  if (restrictWithinPanel) {
    RestrictWithinBounds(true);
  }
}

// Content no larger than the window is aligned to its start; larger content moves just enough to
// close a gap at one end. With a window from 0 to 200 and content from -350 to 150, the right edge
// falls 50 short, so the shift is +50. Vertically, top is the greater number because units grow
// up.
Vector2 UIScrollView::ConstrainOffset(bool toStart) const
{
  const UIGeometry::Box content = Bounds();
  const UIGeometry::Box view = ViewBox();
  Vector2 shift;
  if (CanMoveHorizontally()) {
    if (toStart || content.Width() <= view.Width() || content.left > view.left) {
      shift.x = view.left - content.left;
    } else if (content.right < view.right) {
      shift.x = view.right - content.right;
    }
  }
  if (CanMoveVertically()) {
    if (toStart || content.Height() <= view.Height() || content.top < view.top) {
      shift.y = view.top - content.top;
    } else if (content.bottom > view.bottom) {
      shift.y = view.bottom - content.bottom;
    }
  }
  return shift;
}

bool UIScrollView::RestrictWithinBounds(bool instant)
{
  if (Panel() == nullptr || ViewBox().Empty()) {
    return false;
  }
  const Vector3 at = transform().localPosition;
  Vector3 offset;
  // With no content there are no edges to align, so the panel heads for its rest position, along
  // the permitted axes.
  if (Bounds().Empty()) {
    const Vector3 rest = Rest();
    const Vector2 back = MaskAxes({rest.x - at.x, rest.y - at.y});
    offset = {back.x, back.y, 0};
  } else {
    offset = ScaleOf(ConstrainOffset(false));
  }
  if (!Moves(offset)) {
    return false;
  }
  if (instant) {
    SpringPanel::Stop(gameObject());
    MoveRelative(offset);
  } else {
    // The spring gets an absolute target, unlike MoveRelative, which takes an offset; z stays as
    // it is.
    SpringPanel::Begin(gameObject(), {at.x + offset.x, at.y + offset.y, at.z}, springStrength);
  }
  return true;
}

void UIScrollView::ResetPosition()
{
  if (Panel() == nullptr) {
    return;
  }
  SpringPanel::Stop(gameObject());
  velocity_ = {};
  const Vector3 at = transform().localPosition;
  Vector3 offset;
  // Unlike RestrictWithinBounds, this also works without a clip size, by going back to the rest
  // position.
  if (Bounds().Empty() || ViewBox().Empty()) {
    const Vector3 rest = Rest();
    const Vector2 back = MaskAxes({rest.x - at.x, rest.y - at.y});
    offset = {back.x, back.y, 0};
  } else {
    offset = ScaleOf(ConstrainOffset(true));
  }
  MoveRelative(offset);
}

Vector2 UIScrollView::CoastingDistance() const
{
  const Vector3& scale = transform().localScale;
  // A speed v that decays at rate 5 covers v / 5 in total: 500 units per second go 100 parent
  // units, which is 200 panel units at scale 0.5. Bounds and the stop speed are left out.
  const Vector2 distance{velocity_.x / kCoastDecay, velocity_.y / kCoastDecay};
  return MaskAxes({scale.x != 0 ? distance.x / scale.x : 0, scale.y != 0 ? distance.y / scale.y : 0});
}

void UIScrollView::Update()
{
  if (pressed_) {
    // The release went to an object that is gone: the finger has lifted all the same.
    if (!Engine::Require().Touches().IsDown(dragTouch_)) {
      EndPress();
    }
    return;
  }
  if (Moves(velocity_)) {
    Coast();
  }
}

void UIScrollView::Coast()
{
  const float seconds = Time::deltaTime();
  // Using the exact decay, and its integral for the distance, makes the path independent of the
  // frame rate.
  const float keep = std::exp(-kCoastDecay * seconds);
  // The way covered while the speed falls from v to v * keep.
  const float share = (1 - keep) / kCoastDecay;
  MoveRelative({velocity_.x * share, velocity_.y * share, 0});
  velocity_ = {velocity_.x * keep, velocity_.y * keep, 0};
  if (!restrictWithinPanel) {
    if (std::hypot(velocity_.x, velocity_.y) < kCoastStop) {
      velocity_ = {};
    }
    return;
  }
  // Passing an edge ends the coast at once and leaves the rest to the spring; a coast that has
  // become slow gets the same final check.
  const bool outside = !Bounds().Empty() && !ViewBox().Empty() && Moves(ScaleOf(ConstrainOffset(false)));
  if (outside || std::hypot(velocity_.x, velocity_.y) < kCoastStop) {
    velocity_ = {};
    RestrictWithinBounds(false);
  }
}

void UIScrollView::OnDisable()
{
  // A view that is enabled again starts still, with no finger holding it.
  pressed_ = false;
  dragging_ = false;
  velocity_ = {};
  samples_.clear();
}

}  // namespace engine
