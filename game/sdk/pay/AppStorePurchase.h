#pragma once
// The store purchase path of iOS builds, idle in this build: it keeps the order of the
// last Purchase() and can check a receipt against the receipt check page. Nothing of this
// build's flows calls it. The component lives on its own object "AppStorePurchase", made
// on first use of Instance() and kept across scene loads.
//
// getVerify logs its outcome (SDK log on success, error log on failure) and never throws;
// executeHttpGet blocks and throws EngineError when the transfer fails. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "game/sdk/pay/AppPurchaseInfo.h"

namespace QuorSDK {

class AppStorePurchase : public engine::Component {
public:
  static constexpr const char* kObjectName = "AppStorePurchase";
  // The build setting naming the receipt check host (a test setting; "http://127.0.0.1" by default).
  static constexpr const char* kReceiptHostSetting = "sdk.receiptCheckHost";
  static constexpr const char* kReceiptPath = "/php-sdk/doc/example.php?receipt={0}&orderstr={1}";

  static AppStorePurchase* Instance();

  std::string mOrderStr;
  std::string productId;
  std::string mOrderPrice;
  AppPurchaseInfo purchaseInfo;
  // {0}: the receipt, {1}: the order string.
  std::string payCallURL;

  AppStorePurchase();

  const engine::MethodTable& Methods() const override;

  void Init() {}
  void Purchase(const std::string& sku, const std::string& orderStr, float price, const std::string& payUrl);
  void OnPurchaseCallBack(const std::string& result);
  engine::Task getVerify(std::string url);
  static std::string executeHttpGet(const std::string& url);

private:
  static inline engine::Ref<AppStorePurchase> instance_;
};

}  // namespace QuorSDK
