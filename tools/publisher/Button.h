#pragma once
// A button of a tool screen: Press runs what the screen wired to it, if anything. `active` is
// whether the screen shows it; pressing a hidden button does nothing, as on a real screen.
// Whatever the wired call throws reaches the presser.
#include <functional>

namespace publisher {

struct Button {
  std::function<void()> onClick;
  bool active = true;

  void Press() const
  {
    if (active && onClick) {
      onClick();
    }
  }
};

}  // namespace publisher
