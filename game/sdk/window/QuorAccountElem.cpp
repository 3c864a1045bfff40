/*
 * Shows one account of the history as a row and passes its two buttons' clicks to the account
 * window. Init stores a copy of the account, fills the label and shows the row; the click handlers
 * later act on that copy. Without a window a click is only logged.
 */
#include "game/sdk/window/QuorAccountElem.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace QuorSDK {

void QuorAccountElem::Bind(engine::Binder& binder)
{
  binder.Reference("loginBtn", loginBtn);
  binder.Reference("closeBtn", closeBtn);
  binder.Reference("text", text);
}

void QuorAccountElem::Awake() { Wire(); }

// Runs from Awake or Init, whichever comes first; wired_ keeps a second run from adding the
// listeners twice, which would log in or delete twice per click.
void QuorAccountElem::Wire()
{
  // Rows start hidden, so Init wires a row that never awoke.
  if (wired_) {
    return;
  }
  wired_ = true;
  // The listeners hold a Ref and test it at each click, because a button may outlive its row.
  const engine::Ref<QuorAccountElem> self = this;
  if (auto* button = loginBtn.Get()) {
    button->AddListener([self] {
      if (self) {
        self->OnLoginBtn();
      }
    });
  }
  if (auto* button = closeBtn.Get()) {
    button->AddListener([self] {
      if (self) {
        self->OnCloseBtn();
      }
    });
  }
}

// May be called again to reuse the row for another account: the handlers read info at click time,
// so they need no new wiring.
void QuorAccountElem::Init(const AccountInfo& entry)
{
  Wire();
  info = entry;
  if (auto* label = text.Get()) {
    label->text = entry.accountName;
  }
  gameObject().SetActive(true);
}

void QuorAccountElem::OnLoginBtn()
{
  if (auto* window = QuorAccountManager::Existing()) {
    // A copy: the login rewrites the history the row was filled from.
    const AccountInfo entry = info;
    window->LoginByHistory(entry);
  } else {
    SDKLog::LogError("QuorAccountElem: no account window to log in with");
  }
}

void QuorAccountElem::OnCloseBtn()
{
  if (auto* window = QuorAccountManager::Existing()) {
    // Copied for the same reason as in OnLoginBtn: the window's work must not depend on this row's
    // info staying unchanged.
    const AccountInfo entry = info;
    window->DeleteHistory(entry);
  } else {
    SDKLog::LogError("QuorAccountElem: no account window to delete from");
  }
}

}  // namespace QuorSDK
