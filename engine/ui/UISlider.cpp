/*
 * Keeps a number from 0 to 1 in step with touches, a thumb and a fill. A touch on the track or
 * thumb goes through FollowTouch, which has ValueAt turn the screen point into a fraction and
 * hands it to SetValue. SetValue stores a changed value, redraws, and then tells the listeners and
 * runs the operation. Redrawing also hooks up the thumb, so a newly assigned thumb begins to
 * respond at the next redraw.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIOperation.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// Where a widget's pivot lies in its rectangle: fractions from the left and from the bottom.
Vector2 PivotFromBottomLeft(const std::string& pivot)
{
  // A pivot name that matches no side stays centred on that axis: "TopLeft" gives (0, 1), "Left"
  // gives (0, 0.5).
  Vector2 point{0.5f, 0.5f};
  if (pivot.ends_with("Left")) {
    point.x = 0;
  } else if (pivot.ends_with("Right")) {
    point.x = 1;
  }
  if (pivot.starts_with("Top")) {
    point.y = 1;
  } else if (pivot.starts_with("Bottom")) {
    point.y = 0;
  }
  return point;
}

std::string DecimalText(float value)
{
  std::ostringstream text;
  // Keeps the decimal point a point, whatever the global locale is.
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

}  // namespace

void UISlider::Bind(Binder& binder)
{
  float bound = value_;
  binder.Value("value", bound);
  binder.Value("direction", direction);
  binder.Value("onChange", onChange);
  binder.Reference("thumb", thumb);
  binder.Reference("foreground", foreground);
  // Checked before clamping, because std::clamp hands NaN back unchanged.
  if (std::isnan(bound)) {
    base::Log::Warning("slider value is not a number: 1 kept");
  } else {
    value_ = std::clamp(bound, 0.0f, 1.0f);
  }
  if (direction != "horizontal" && direction != "vertical") {
    base::Log::Warning("slider direction " + direction + " unknown: horizontal used");
    direction = "horizontal";
  }
}

// Shows the bound value without telling the listeners.
void UISlider::Start() { UpdateVisuals(); }

void UISlider::SetValue(float value, bool notify)
{
  if (std::isnan(value)) {
    base::Log::Warning("slider " + gameObject().Path() + ": a value that is not a number is refused");
    return;
  }
  value = std::clamp(value, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a slider at 1 counts as no change.
  if (value == value_) {
    return;
  }
  // Stored and drawn before the listeners run, so they find Value() and the visuals up to date.
  value_ = value;
  UpdateVisuals();
  if (!notify) {
    return;
  }
  // Copies: a listener may add listeners or destroy the slider.
  const auto listeners = listeners_;
  const std::string operation = onChange;
  const Ref<GameObject> self(&gameObject());
  for (const auto& listener : listeners) {
    listener(value);
  }
  // The reference comes up empty if a listener destroyed the object, and the operation is then
  // skipped.
  if (!operation.empty() && self) {
    UIOperation::Run(*self.Get(), operation, DecimalText(value));
  }
}

std::optional<float> UISlider::ValueAt(Vector2 point) const
{
  Engine& engine = Engine::Require();
  // A stale layout would measure the touch against the track's old place.
  if (!engine.Layout().IsCurrentFor(engine.Scenes())) {
    engine.UpdateLayout();
  }
  const ScreenLayout::Entry* entry = engine.Layout().Find(gameObject());
  if (entry == nullptr) {
    return std::nullopt;
  }
  const ScreenRect& track = entry->rect.Empty() ? entry->touchRect : entry->rect;
  if (track.Empty()) {
    return std::nullopt;
  }
  // Screen y grows downwards: a vertical slider fills from its bottom edge.
  const float along = Vertical() ? (track.y + track.height - point.y) / track.height : (point.x - track.x) / track.width;
  // Touches beyond the ends stop at 0 or 1. On a vertical track at y 100 and 200 high, a touch at
  // y 250 gives (300 - 250) / 200 = 0.25.
  return std::clamp(along, 0.0f, 1.0f);
}

void UISlider::OnPress(const Touch& touch) { FollowTouch(touch); }

void UISlider::OnDrag(const Touch& touch) { FollowTouch(touch); }

void UISlider::FollowTouch(const Touch& touch)
{
  if (const auto value = ValueAt(touch.position)) {
    SetValue(*value);
  }
}

void UISlider::ListenToThumb()
{
  GameObject* target = thumb.Get();
  // Runs at every redraw, so an unchanged thumb must return early.
  if (target == listenedThumb_.Get()) {
    return;
  }
  listenedThumb_ = target;
  if (target == nullptr) {
    return;
  }
  // The thumb takes the touches that land on it and hands them to the slider.
  const Ref<UISlider> self(this);
  UIEventListener* listener = UIEventListener::Get(*target);
  const auto follow = [self](const Touch& touch) {
    // The callback lives on the thumb and may outlast the slider, hence the check through the
    // reference.
    if (UISlider* slider = self.Get(); slider != nullptr && slider->isActiveAndEnabled()) {
      slider->FollowTouch(touch);
    }
  };
  // Replaces whatever press and drag callbacks the thumb's listener held.
  listener->onPress = follow;
  listener->onDrag = follow;
}

void UISlider::UpdateVisuals()
{
  ListenToThumb();
  const UIWidget* track = gameObject().GetComponent<UIWidget>();
  if (track == nullptr) {
    return;
  }
  const Vector2 size = track->Size();
  const Vector2 pivot = PivotFromBottomLeft(track->pivot);
  // Positions count from the track's pivot: 200 wide with a centred pivot, value 0.75 puts the
  // thumb at (0.75 - 0.5) * 200 = 50. The other axis is left alone.
  if (GameObject* moved = thumb.Get()) {
    Vector3& position = moved->transform().localPosition;
    if (Vertical()) {
      position.y = (value_ - pivot.y) * size.y;
    } else {
      position.x = (value_ - pivot.x) * size.x;
    }
  }
  if (UIWidget* fill = foreground.Get()) {
    const int filled = static_cast<int>(std::lround(value_ * (Vertical() ? size.y : size.x)));
    // A widget of size 0 would take its content's size: an empty fill is switched off.
    if (filled > 0) {
      (Vertical() ? fill->height : fill->width) = filled;
    }
    fill->SetEnabled(filled > 0);
  }
}

}  // namespace engine
