/*
 * Runs the choice between AliPay and WeChat for one order. Show stores the order in the fields,
 * activates the page object and raises the account window's mask. A button press goes through
 * SendOrder, which hides the page and passes the fields to QuorHttpRequest. The reply comes back
 * through a lambda to the handler of the chosen channel, which forwards it to SdkBridge. Whether
 * the page object is active decides if an order may still be sent, so the fields need no clearing.
 */
#include "game/sdk/pay/QuorMutiPay.h"

#include "engine/canvas/Button.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace QuorSDK {

void QuorMutiPay::Bind(engine::Binder& binder)
{
  binder.Reference("aliPayBtn", aliPayBtn);
  binder.Reference("weChatPayBtn", weChatPayBtn);
}

// The first list holds the operations without arguments, the second the reply handlers that take a
// text. The static table is built once, at the first call.
const engine::MethodTable& QuorMutiPay::Methods() const
{
  static const auto table = engine::MethodTable::Of<QuorMutiPay>(
      {{"OnAliPay", &QuorMutiPay::OnAliPay},
       {"OnWeChatPay", &QuorMutiPay::OnWeChatPay},
       {"Close", &QuorMutiPay::Close},
       {"Hide", &QuorMutiPay::Hide}},
      {{"OnQuorAliPayReqCallBack", &QuorMutiPay::OnQuorAliPayReqCallBack},
       {"OnQuorWeChatPayReqCallBack", &QuorMutiPay::OnQuorWeChatPayReqCallBack}});
  return table;
}

void QuorMutiPay::Awake() { Wire(); }

void QuorMutiPay::Wire()
{
  // A second pass would add each listener again, and one press would then run its handler twice.
  if (wired_) {
    return;
  }
  wired_ = true;
  // The lambdas capture this reference instead of the bare pointer, so a press can test whether
  // the page still exists before calling it.
  engine::Ref<QuorMutiPay> self(this);
  // A missing button is logged and skipped, so the other one still gets its listener.
  if (aliPayBtn) {
    aliPayBtn->AddListener([self] {
      if (self) {
        self->OnAliPay();
      }
    });
  } else {
    SDKLog::LogError("QuorMutiPay: aliPayBtn is not set");
  }
  if (weChatPayBtn) {
    weChatPayBtn->AddListener([self] {
      if (self) {
        self->OnWeChatPay();
      }
    });
  } else {
    SDKLog::LogError("QuorMutiPay: weChatPayBtn is not set");
  }
  // The page's own background closes it.
  if (auto* background = gameObject().GetComponent<engine::Button>()) {
    background->AddListener([self] {
      if (self) {
        self->Close();
      }
    });
  }
}

void QuorMutiPay::Show(int newItemId, int newAmount, const std::string& newUserid,
                       const std::string& newUserNickName, const std::string& newServerId,
                       const std::string& newUserLv, const std::string& newCallBackInfo,
                       const std::string& newExtraData)
{
  itemId = newItemId;
  amount = newAmount;
  userid = newUserid;
  userNickName = newUserNickName;
  serverId = newServerId;
  userLv = newUserLv;
  callBackInfo = newCallBackInfo;
  extraData = newExtraData;
  gameObject().SetActive(true);
  if (QuorAccountManager* window = QuorAccountManager::Existing()) {
    window->ShowMask();
  } else {
    SDKLog::LogWarning("QuorMutiPay: no account window, no click mask");
  }
}

void QuorMutiPay::Hide()
{
  // The page goes first: the window keeps the mask while any of its layers is shown.
  gameObject().SetActive(false);
  if (QuorAccountManager* window = QuorAccountManager::Existing()) {
    window->HideMask();
  }
}

bool QuorMutiPay::IsShown() const { return gameObject().activeSelf(); }

void QuorMutiPay::OnAliPay() { SendOrder(kAliPayChanel); }

void QuorMutiPay::OnWeChatPay() { SendOrder(kWeChatChanel); }

void QuorMutiPay::Close()
{
  gameObject().SetActive(false);
  Hide();
}

void QuorMutiPay::OnQuorAliPayReqCallBack(const std::string& reply)
{
  // The bridge's handler takes the channel as text, so 6 goes out as "6".
  SdkBridge::Instance()->OnQuorPayReqCallBack(reply, std::to_string(kAliPayChanel));
  Hide();
}

void QuorMutiPay::OnQuorWeChatPayReqCallBack(const std::string& reply)
{
  SdkBridge::Instance()->OnQuorPayReqCallBack(reply, std::to_string(kWeChatChanel));
  Hide();
}

void QuorMutiPay::SendOrder(int payChanel)
{
  // One order per showing: the page is hidden before the request goes out, and a second
  // press (or a handler bound twice) finds it hidden.
  if (!IsShown()) {
    SDKLog::LogWarning("QuorMutiPay: no order is pending, pay channel " + std::to_string(payChanel) +
                       " ignored");
    return;
  }
  Hide();
  engine::Ref<QuorMutiPay> self(this);
  // Fixed at the press, since the reply text is not examined for its channel: 6 gives true and
  // leads to the AliPay handler, 7 gives false.
  const bool isAliPay = payChanel == kAliPayChanel;
  // The account id is read from QuorSDKData at the press, while the order's values come from the
  // fields Show filled.
  QuorHttpRequest::QuorPayReq(payChanel, QuorSDKData::Instance().mQuorAccountId, std::to_string(itemId),
                              userid, userNickName, serverId, userLv, callBackInfo,
                              [self, isAliPay](const std::string& reply) {
                                if (!self) {
                                  SDKLog::LogWarning("QuorMutiPay: the page is gone, pay reply dropped");
                                  return;
                                }
                                if (isAliPay) {
                                  self->OnQuorAliPayReqCallBack(reply);
                                } else {
                                  self->OnQuorWeChatPayReqCallBack(reply);
                                }
                              });
}

}  // namespace QuorSDK
