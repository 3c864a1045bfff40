#pragma once
// One yes/no box of GameUIMessageBox. Show() puts it on a drawing layer above every open
// box and pops it in; an answer hides it, lets the panel close when it was the last, and
// then calls the stored handler once (true = yes). The box lives under the panel's
// object and is reused for later questions.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"

class One_YesNoBox : public engine::Component {
public:
  using CallBack = std::function<void(bool)>;

  CallBack callBack;
  engine::Ref<engine::UIPanel> panel;
  engine::Ref<engine::UILabel> label;
  engine::Ref<engine::UILabel> titleLabel;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  void Show(const std::string& title, const std::string& str, CallBack handler);
  void ButtonYes() { Answer(true); }
  void ButtonNo() { Answer(false); }

  const engine::MethodTable& Methods() const override;

private:
  void Answer(bool yes);
};
