#pragma once
// The pay-method chooser of the account window: it keeps one pending order from Show()
// to the next Show(), and each wallet button registers that order with the SDK server
// for its channel (6 AliPay, 7 WeChat) and hands the reply to SdkBridge's pay reply
// handler. Pressing a wallet hides the page before the request goes out, so one showing
// sends at most one order. The page's own object is its background button: it closes.
//
// Template (component "QuorMutiPay" on the page object), refs relative to it:
//   "aliPayBtn", "weChatPayBtn" (Button). Operations: "QuorMutiPay.OnAliPay",
//   "QuorMutiPay.OnWeChatPay", "QuorMutiPay.Close". The two wallet buttons and a Button on
//   the page object itself are wired in code when the page first wakes, so the template
//   needs no "onClick" on them (one bound anyway finds the order already gone).
// Reply handlers run from the request task; a handler outliving the page does nothing.
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine

namespace QuorSDK {

class QuorMutiPay : public engine::Component {
public:
  static constexpr int kAliPayChanel = 6;
  static constexpr int kWeChatChanel = 7;

  engine::Ref<engine::Button> aliPayBtn;
  engine::Ref<engine::Button> weChatPayBtn;

  // The pending order.
  int itemId = 0;
  int amount = 0;
  std::string userid;
  std::string userNickName;
  std::string serverId;
  std::string userLv;
  std::string callBackInfo;
  std::string extraData;

  void Bind(engine::Binder& binder) override;
  const engine::MethodTable& Methods() const override;
  void Awake() override;

  void Show(int itemId, int amount, const std::string& userid, const std::string& userNickName,
            const std::string& serverId, const std::string& userLv, const std::string& callBackInfo,
            const std::string& extraData);
  void Hide();
  bool IsShown() const;

  void OnAliPay();
  void OnWeChatPay();
  void Close();

  void OnQuorAliPayReqCallBack(const std::string& reply);
  void OnQuorWeChatPayReqCallBack(const std::string& reply);

private:
  void Wire();
  void SendOrder(int payChanel);
  bool wired_ = false;
};

}  // namespace QuorSDK
