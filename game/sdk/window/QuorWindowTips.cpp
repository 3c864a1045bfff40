/*
 * Runs a question with two buttons. Show stores the text and both actions and activates the
 * object; a click goes through RunAndHide, which runs the stored action and then calls Hide. The
 * listeners are attached once, by whichever of Awake and Show comes first, and shownCount_ tells
 * RunAndHide whether the action asked something new.
 */
#include "game/sdk/window/QuorWindowTips.h"

#include <utility>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

void QuorWindowTips::Bind(engine::Binder& binder)
{
  binder.Reference("ensureBtn", ensureBtn);
  binder.Reference("quitBtn", quitBtn);
  binder.Reference("infoText", infoText);
}

const engine::MethodTable& QuorWindowTips::Methods() const
{
  static const auto table = engine::MethodTable::Of<QuorWindowTips>(
      {{"OnEnsureClick", &QuorWindowTips::OnEnsureClick}, {"OnQuitClick", &QuorWindowTips::OnQuitClick},
       {"Hide", &QuorWindowTips::Hide}});
  return table;
}

void QuorWindowTips::Awake() { Wire(); }

void QuorWindowTips::Wire()
{
  // The dialog may be shown before it ever was active, so Show wires too.
  if (wired_) {
    return;
  }
  wired_ = true;
  // The listeners hold a Ref and test it, so a click that outlives this component does nothing.
  const engine::Ref<QuorWindowTips> self = this;
  if (auto* button = ensureBtn.Get()) {
    button->AddListener([self] {
      if (self) {
        self->OnEnsureClick();
      }
    });
  }
  if (auto* button = quitBtn.Get()) {
    button->AddListener([self] {
      if (self) {
        self->OnQuitClick();
      }
    });
  }
}

void QuorWindowTips::Show(const std::string& info, std::function<void()> ensure, std::function<void()> quit)
{
  Wire();
  if (auto* label = infoText.Get()) {
    label->text = info;
  } else {
    SDKLog::LogError("QuorWindowTips: no infoText to show: " + info);
  }
  ensureAction = std::move(ensure);
  quitAction = std::move(quit);
  ++shownCount_;
  gameObject().SetActive(true);
}

void QuorWindowTips::OnEnsureClick() { RunAndHide(ensureAction); }

void QuorWindowTips::OnQuitClick() { RunAndHide(quitAction); }

void QuorWindowTips::RunAndHide(const std::function<void()>& action)
{
  // A copy is run because action refers to ensureAction or quitAction, and a Show or Hide inside
  // the call would replace that very function while it runs.
  const std::function<void()> run = action;
  // If the count is 1 here and the action calls Show, it becomes 2, so Hide is skipped and the new
  // actions survive.
  const int before = shownCount_;
  if (run) {
    run();
  }
  // An action that opened the dialog again with a new question keeps it shown.
  if (shownCount_ == before) {
    Hide();
  }
}

void QuorWindowTips::Hide()
{
  ensureAction = nullptr;
  quitAction = nullptr;
  gameObject().SetActive(false);
}

bool QuorWindowTips::IsShown() const { return gameObject().activeSelf(); }

}  // namespace QuorSDK
