#pragma once
// The account window's confirm dialog: a text, a confirm and a cancel button. Show keeps
// both actions until the dialog hides; each button runs its action (when given) and then
// hides the dialog, which drops both actions. An action that throws propagates to the
// caller of the click, and the dialog stays shown; an action that shows the dialog again
// keeps the new question shown. The dialog is its own object: shown means that object is
// active. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace QuorSDK {

class QuorWindowTips : public engine::Component {
public:
  engine::Ref<engine::Button> ensureBtn;
  engine::Ref<engine::Button> quitBtn;
  engine::Ref<engine::Text> infoText;
  std::function<void()> ensureAction;
  std::function<void()> quitAction;

  void Show(const std::string& info, std::function<void()> ensureAction, std::function<void()> quitAction);
  void OnEnsureClick();
  void OnQuitClick();
  void Hide();
  bool IsShown() const;

  void Awake() override;
  void Bind(engine::Binder& binder) override;
  const engine::MethodTable& Methods() const override;

private:
  void Wire();
  void RunAndHide(const std::function<void()>& action);

  bool wired_ = false;
  int shownCount_ = 0;
};

}  // namespace QuorSDK
