#pragma once
// Hands the touches that land on its object to a scroll view: `scrollView` (ref "scrollView"),
// or else the nearest one above the object. Put it on the rows of a list, and on a backdrop
// behind them, so the player can drag the list from anywhere in it; a row's button still clicks
// on a tap, not after a drag. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class UIScrollView;

class UIDragScrollView : public Component, public TouchReceiver {
public:
  Ref<UIScrollView> scrollView;

  void Bind(Binder& binder) override;

  void OnPress(const Touch& touch) override;
  void OnDrag(const Touch& touch) override;
  void OnRelease(const Touch& touch) override;

private:
  UIScrollView* Target();
};

}  // namespace engine
