#pragma once
// Translates the text label (or an input's placeholder) on its own object once: the first time it is enabled outside
// the logo screen it shows language row -lid and removes itself. During the logo screen
// the tables may not hold the texts yet, so it keeps the template's text and waits for the
// next enabling. A missing row shows the id (see GameText::Get).
#include "engine/core/Component.h"

class LanguageLabel : public engine::Component {
public:
  // The text's id as a positive number; the label texts are the rows with negative ids.
  int lid = 0;

  void OnEnable() override;
  void Bind(engine::Binder& binder) override;

private:
  bool translated_ = false;
};
