#pragma once
// Centres the page it sits on when it is tapped: on an object at or inside a page of a
// UICenterOnChild, a tap (or CenterOnThis() from code) asks that pager to centre the page. A
// drag of the list is not a tap. Without a pager above it, it logs once. Main thread only.
#include "engine/core/Component.h"
#include "engine/input/TouchReceiver.h"

namespace engine {

class UICenterOnClick : public Component, public TouchReceiver {
public:
  // False (and a log line, once) when no pager is above this object.
  bool CenterOnThis();
  void OnClick(const Touch& touch) override;

private:
  bool warned_ = false;
};

}  // namespace engine
