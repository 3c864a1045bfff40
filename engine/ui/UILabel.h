#pragma once
// A line or block of text, in a font (resource path; empty: the default font), optionally
// outlined. Without a set width it is as wide as its text; with a width and no height the
// text wraps to that width (see TextMeasure).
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

protected:
  Vector2 ContentSize() const override;
};

}  // namespace engine
