#pragma once
// The message box: one message with an OK button, optionally a cancel button and a
// confirm action. A new message replaces the texts of the one shown and drops (or
// replaces) its pending action, so an unanswered confirm never runs for a later message.
// Hides when its object is created.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "game/ui/framework/UIBase.h"

class ShowMessage : public UIBase<ShowMessage> {
public:
  using Action = std::function<void()>;

  engine::Ref<engine::UILabel> tittleLabel;
  engine::Ref<engine::UILabel> descLabe;
  Action callBack;
  engine::Ref<engine::GameObject> noBtn;
  engine::Ref<engine::UIGrid> grid;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  // OK only, no action.
  void Show(const std::string& tittleStr, const std::string& descStr);
  // OK runs `comfirm`; cancel drops it.
  void Show(const std::string& tittleStr, const std::string& descStr, Action comfirm);
  // OK only, running `comfirm`: a message that can only be confirmed.
  void ShowFouce(const std::string& tittleStr, const std::string& descStr, Action comfirm);
  // OK: hides, then runs the pending action once (so the action may show a new message).
  void ComfirmBtn();
  // Cancel: hides and drops the pending action.
  void ClosePanel();

  const engine::MethodTable& Methods() const override;

private:
  void Present(bool cancelShown, const std::string& tittleStr, const std::string& descStr, Action comfirm);
};
