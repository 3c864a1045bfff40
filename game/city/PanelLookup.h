#pragma once
// The panels of the city find each other through their registered instances. A panel that
// is not there (a layout without it, a test world that did not make it) is a lookup that
// answers none: logged with who asked for what, and the caller does nothing more.
#include <string>
#include <string_view>

#include "game/core/Debuger.h"

class PanelLookup {
public:
  template <class T>
  static T* Find(std::string_view asker, std::string_view panel)
  {
    T* found = T::instance();
    if (found == nullptr) {
      Debuger::LogError(std::string(asker) + ": no " + std::string(panel) + " panel");
    }
    return found;
  }
};
