#pragma once
// A line or block of text.
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class UILabel : public UIWidget {
public:
  std::string text;
  int fontSize = 20;
  void Bind(Binder& binder) override;
};

}  // namespace engine
