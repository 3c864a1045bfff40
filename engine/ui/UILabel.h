#pragma once
// A line or block of text, in a font (resource path; empty: the default font),
// optionally outlined.
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UILabel : public UIWidget {
public:
  std::string text;
  int fontSize = 20;
  std::string font;
  bool outline = false;
  void Bind(Binder& binder) override;
};

}  // namespace engine
