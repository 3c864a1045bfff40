#include "engine/ui/UIDragScrollView.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

void UIDragScrollView::Bind(Binder& binder) { binder.Reference("scrollView", scrollView); }

UIScrollView* UIDragScrollView::Target()
{
  // Looked up each time when not bound: a row moved under another list follows that list.
  UIScrollView* view = scrollView.Get();
  if (view == nullptr) {
    view = gameObject().GetComponentInParent<UIScrollView>();
  }
  return view != nullptr && view->isActiveAndEnabled() ? view : nullptr;
}

void UIDragScrollView::OnPress(const Touch& touch)
{
  if (UIScrollView* view = Target()) {
    view->Press(touch);
  }
}

void UIDragScrollView::OnDrag(const Touch& touch)
{
  if (UIScrollView* view = Target()) {
    view->Drag(touch);
  }
}

void UIDragScrollView::OnRelease(const Touch& touch)
{
  if (UIScrollView* view = Target()) {
    view->Release(touch);
  }
}

}  // namespace engine
