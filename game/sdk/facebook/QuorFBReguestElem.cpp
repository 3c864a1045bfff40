/*
 * Fills one invite row and turns a press of its button into a game request. Awake hooks the button
 * up once, while Init may run again on a reused row and rewrites the texts and the button state.
 * The message sent is read from QuorSDKData at the moment of the press, not from the invite stored
 * by Init.
 */
#include "game/sdk/facebook/QuorFBReguestElem.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"

namespace QuorSDK {

void QuorFBReguestElem::Bind(engine::Binder& binder)
{
  binder.Reference("titleText", titleText);
  binder.Reference("descText", descText);
  binder.Reference("btnText", btnText);
  binder.Reference("require", require);
}

const engine::MethodTable& QuorFBReguestElem::Methods() const
{
  static const auto table =
      engine::MethodTable::Of<QuorFBReguestElem>({{"OnRequest", &QuorFBReguestElem::OnRequest}});
  return table;
}

void QuorFBReguestElem::Awake()
{
  if (wired_) {
    return;
  }
  wired_ = true;
  if (!require) {
    SDKLog::LogError("QuorFBReguestElem: require is not set");
    return;
  }
  engine::Ref<QuorFBReguestElem> self(this);
  // The listener holds a checked handle, so a press that arrives after the row is destroyed does
  // nothing.
  require->AddListener([self] {
    if (self) {
      self->OnRequest();
    }
  });
}

void QuorFBReguestElem::Init(const FBInviteData& invite)
{
  invite_ = invite;
  // Only the value 1 counts as received; with 0 or any other value the button stays enabled.
  const bool received = invite.isGetReward == 1;
  if (titleText) {
    titleText->text = invite.tTitle;
  }
  if (descText) {
    descText->text = invite.tDesc;
  }
  if (btnText) {
    btnText->text = QuorMutiLanguage::GetLang(received ? kReceivedLabel : kRequestLabel);
  }
  if (require) {
    require->interactable = !received;
  }
  if (!titleText || !descText || !btnText || !require) {
    SDKLog::LogError("QuorFBReguestElem: a reference of row " + invite.tId + " is not set");
  }
}

void QuorFBReguestElem::OnRequest()
{
  FBSdkBridge::Instance()->FBGameRequest(QuorSDKData::Instance().mQuorFBData.tInviteMsg);
}

}  // namespace QuorSDK
