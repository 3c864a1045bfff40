/*
 * Springs a scroll view so that a chosen page comes to rest in the middle of its window. Recenter
 * picks the nearest shown child and hands it to CenterOn, which turns the page's gap from the
 * middle into a panel move and starts a SpringPanel. Both get the view from FindScrollView, which
 * keeps it and sets the view's link back to this component.
 */
#include "engine/ui/UICenterOnChild.h"

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

void UICenterOnChild::Bind(Binder& binder) { binder.Value("springStrength", springStrength); }

void UICenterOnChild::OnEnable() { FindScrollView(); }

void UICenterOnChild::Start() { Recenter(); }

UIScrollView* UICenterOnChild::ScrollView() const { return scrollView_.Get(); }

UIScrollView* UICenterOnChild::FindScrollView()
{
  if (UIScrollView* known = scrollView_.Get()) {
    return known;
  }
  UIScrollView* found = gameObject().GetComponentInParent<UIScrollView>();
  if (found == nullptr) {
    if (!warned_) {
      warned_ = true;
      base::Log::Error("centre on child " + gameObject().Path() + " has no scroll view above it");
    }
    return nullptr;
  }
  scrollView_ = found;
  found->centerOnChild_ = this;
  return found;
}

void UICenterOnChild::Recenter()
{
  UIScrollView* view = FindScrollView();
  if (view == nullptr) {
    return;
  }
  const UIGeometry::Box window = view->ViewBox();
  const Vector2 middle = window.Empty() ? Vector2{} : window.Centre();
  // Pages move with the content; where it would coast to is where they would end up.
  const Vector2 coast = view->CoastingDistance();
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& child : gameObject().Children()) {
    if (!child->activeSelf() || child->IsDestroying()) {
      continue;
    }
    const Vector2 at = UIGeometry::PositionIn(view->gameObject(), *child);
    // An axis the view cannot move along adds no distance. In a horizontal view with its middle at
    // 0, a page at x 210 with a coast of -200 is 10 away, whatever its y.
    const float dx = view->CanMoveHorizontally() ? at.x + coast.x - middle.x : 0;
    const float dy = view->CanMoveVertically() ? at.y + coast.y - middle.y : 0;
    const float distance = std::hypot(dx, dy);
    // Strictly less, so of two equally near pages the earlier child wins.
    if (distance < best) {
      best = distance;
      nearest = child.get();
    }
  }
  if (nearest != nullptr) {
    CenterOn(*nearest);
  }
}

void UICenterOnChild::CenterOn(GameObject& page)
{
  UIScrollView* view = FindScrollView();
  if (view == nullptr) {
    return;
  }
  if (page.Parent() != &gameObject() || !page.activeSelf() || page.IsDestroying()) {
    base::Log::Warning("centre on child " + gameObject().Path() + ": " + page.Path() + " is not one of its shown pages");
    return;
  }
  const UIGeometry::Box window = view->ViewBox();
  const Vector2 middle = window.Empty() ? Vector2{} : window.Centre();
  const Vector2 at = UIGeometry::PositionIn(view->gameObject(), page);
  // A page at x 300 with the window's middle at 0 needs a shift of -300.
  const Vector2 shift = view->MaskAxes({middle.x - at.x, middle.y - at.y});
  GameObject& panel = view->gameObject();
  const Vector3 from = panel.transform().localPosition;
  const Vector3 move = view->ScaleOf(shift);
  // Drops leftover speed so that the spring alone sets where the panel stops.
  view->velocity_ = {};
  SpringPanel* spring = SpringPanel::Begin(panel, {from.x + move.x, from.y + move.y, from.z}, springStrength);
  // The spring can outlive this component, so the callback holds a Ref and checks it instead of
  // using a bare pointer.
  const Ref<UICenterOnChild> self(this);
  spring->onFinished = [self] {
    if (UICenterOnChild* alive = self.Get(); alive != nullptr && alive->onFinished) {
      const auto finished = alive->onFinished;
      finished();
    }
  };
  // Set before the call below, so a listener that asks for CenteredObject() gets the new page.
  centered_ = &page;
  if (onCenter) {
    // Called through a copy, since the listener may replace onCenter while it runs.
    const auto centred = onCenter;
    centred(page);
  }
}

}  // namespace engine
