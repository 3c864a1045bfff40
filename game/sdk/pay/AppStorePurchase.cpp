#include "game/sdk/pay/AppStorePurchase.h"

#include <array>
#include <charconv>
#include <chrono>
#include <memory>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WebRequest.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/store/QuorSDKData.h"

namespace QuorSDK {

namespace {

// No flow of this build opens the receipt check page; its host is a test setting.
std::string ReceiptHost()
{
  constexpr const char* kDefaultHost = "http://127.0.0.1";
  if (!engine::Services::Installed()) {
    return kDefaultHost;
  }
  return engine::Services::Settings().GetString(AppStorePurchase::kReceiptHostSetting, kDefaultHost);
}

// The shortest text that reads back as `price` ("4.99", not "4.990000").
std::string PriceText(float price)
{
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), price);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

AppStorePurchase* AppStorePurchase::Instance()
{
  if (!instance_) {
    engine::GameObject* host = engine::GameObject::Find(kObjectName);
    if (host == nullptr) {
      host = engine::GameObject::Create(kObjectName);
      engine::DontDestroyOnLoad(host);
    }
    instance_ = host->AddComponent<AppStorePurchase>();
  }
  return instance_.Get();
}

AppStorePurchase::AppStorePurchase() : payCallURL(ReceiptHost() + kReceiptPath) {}

const engine::MethodTable& AppStorePurchase::Methods() const
{
  static const auto table = engine::MethodTable::Of<AppStorePurchase>(
      {{"Init", &AppStorePurchase::Init}}, {{"OnPurchaseCallBack", &AppStorePurchase::OnPurchaseCallBack}});
  return table;
}

void AppStorePurchase::Purchase(const std::string& sku, const std::string& orderStr, float price,
                                const std::string& payUrl)
{
  mOrderStr = orderStr;
  productId = sku;
  purchaseInfo = AppPurchaseInfo{};
  purchaseInfo.orderStr = orderStr;
  purchaseInfo.productId = sku;
  purchaseInfo.platId = SdkBridge::SDKUserID();
  purchaseInfo.orderPrice = PriceText(price);
  purchaseInfo.payUrl = payUrl;
  payCallURL = payUrl;
  SDKLog::Log("Purchase order str :" + orderStr);
  SDKLog::Log("app id" + sku);
}

void AppStorePurchase::OnPurchaseCallBack(const std::string& /*result*/)
{
  // The store's result is checked by the receipt page, not here.
}

engine::Task AppStorePurchase::getVerify(std::string url)
{
  SDKLog::Log(" getVerify : " + url);
  auto request = engine::WebRequest::Get(url);
  co_await engine::Send(request);
  if (request->Error().empty()) {
    SDKLog::Log("verify result :" + request->Text());
  } else {
    SDKLog::LogError("verify error : " + request->Error());
  }
}

std::string AppStorePurchase::executeHttpGet(const std::string& url)
{
  // A client of its own: the engine's runs at the frame pump, and this call must not
  // return before the transfer is over.
  engine::HttpClient client;
  auto request = engine::WebRequest::Get(url);
  client.Start(request);
  while (!request->IsDone()) {
    client.Wait(std::chrono::milliseconds(20));
    client.Pump();
  }
  if (!request->Error().empty()) {
    throw engine::EngineError("download of " + url + " failed: " + request->Error());
  }
  return request->Text();
}

}  // namespace QuorSDK
