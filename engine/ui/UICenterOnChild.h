#pragma once
// Pages a scroll view: lives on the object whose children are the pages (a grid under the
// scroll view's panel) and, when a drag of the view ends, springs the view so that the page
// nearest the middle of its window sits in the middle, counting where the content would have
// coasted to (a quick swipe turns a page). Only shown children are pages. `onCenter` hears the
// page as soon as the view heads for it; `onFinished` when the spring has arrived. Both are set in
// code. Without a scroll view above it, it logs once and centres nothing. Main thread only.
//
// Template props: "springStrength".
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class UIScrollView;

class UICenterOnChild : public Component {
public:
  float springStrength = 8;
  std::function<void(GameObject& page)> onCenter;
  std::function<void()> onFinished;

  void Bind(Binder& binder) override;
  void OnEnable() override;
  void Start() override;

  // Centres the page nearest the middle of the window (after coasting); none when no page shows.
  void Recenter();
  // Centres `page`, a shown child of this object; anything else is logged and ignored.
  void CenterOn(GameObject& page);
  // The page centred last, or nullptr (also once it is gone).
  GameObject* CenteredObject() const { return centered_.Get(); }
  UIScrollView* ScrollView() const;

private:
  UIScrollView* FindScrollView();

  Ref<UIScrollView> scrollView_;
  Ref<GameObject> centered_;
  bool warned_ = false;
};

}  // namespace engine
