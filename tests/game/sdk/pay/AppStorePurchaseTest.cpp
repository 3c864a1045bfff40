/*
 * Exercises AppStorePurchase along two separate paths: storing the details of a purchase, and
 * asking a URL about a receipt. The receipt check exists as a direct call that returns the body or
 * throws, and as a coroutine that writes its outcome to the log and so needs frames to run. A
 * loopback server answers the checks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/pay/AppStorePurchase.h"
#include "game/sdk/pay/RechargeInfo.h"
#include "game/sdk/store/QuorSDKData.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using QuorSDK::AppStorePurchase;
using QuorSDK::QuorSDKData;

class AppStorePurchaseTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  AppStorePurchaseTest()
  {
    server.Server().set_keep_alive_max_count(1);
    // Echoes the receipt, so r1 and r2 give distinct replies and a log entry can be tied to its
    // request.
    server.Server().Get("/verify", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("ok " + req.get_param_value("receipt"), "text/plain");
    });
    server.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    QuorSDKData::ResetInstance();
  }
  ~AppStorePurchaseTest() override { QuorSDKData::ResetInstance(); }

  lumo::test::LoopbackHttpServer server;
};

TEST_F(AppStorePurchaseTest, PurchaseKeepsTheOrderOnItsOwnObject)
{
  QuorSDKData::Instance().chanelUserId = "plat-5";
  AppStorePurchase* store = AppStorePurchase::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store, AppStorePurchase::Instance());
  EXPECT_EQ(store->gameObject().Name(), "AppStorePurchase");
  EXPECT_EQ(store->payCallURL, "http://127.0.0.1/php-sdk/doc/example.php?receipt={0}&orderstr={1}");

  store->Purchase("gems.60", "order-1", 4.99f, "http://127.0.0.1/pay");
  EXPECT_EQ(store->mOrderStr, "order-1");
  EXPECT_EQ(store->productId, "gems.60");
  // The price is kept as text in purchaseInfo, 4.99f becoming 4.99, while this field stays empty.
  EXPECT_EQ(store->mOrderPrice, "");
  EXPECT_EQ(store->payCallURL, "http://127.0.0.1/pay");
  EXPECT_EQ(store->purchaseInfo.orderStr, "order-1");
  EXPECT_EQ(store->purchaseInfo.productId, "gems.60");
  // Comes from the chanelUserId set above; it is not an argument of Purchase.
  EXPECT_EQ(store->purchaseInfo.platId, "plat-5");
  EXPECT_EQ(store->purchaseInfo.orderPrice, "4.99");
  EXPECT_EQ(store->purchaseInfo.payUrl, "http://127.0.0.1/pay");
  EXPECT_EQ(store->purchaseInfo.userId, "");
  EXPECT_TRUE(log.Contains("Purchase order str :order-1"));
  EXPECT_TRUE(QuorSDKData::Instance().rechargeInfos.empty());
}

TEST_F(AppStorePurchaseTest, ReceiptChecksLogTheirOutcome)
{
  EXPECT_EQ(AppStorePurchase::executeHttpGet(server.Url("/verify?receipt=r1")), "ok r1");
  // No handler is registered for this path, so the server's 404 has to surface as an exception.
  EXPECT_THROW(AppStorePurchase::executeHttpGet(server.Url("/nothing")), engine::EngineError);

  AppStorePurchase* store = AppStorePurchase::Instance();
  store->StartCoroutine(store->getVerify(server.Url("/verify?receipt=r2")));
  store->StartCoroutine(store->getVerify(server.Url("/nothing")));
  // The two coroutines may finish in either order, so the loop waits for both log lines, for at
  // most 400 frames.
  for (int frame = 0;
       frame < 400 && !(log.Contains("verify result :ok r2") && log.Contains("verify error : ")); ++frame) {
    engine.Http().Wait(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_TRUE(log.Contains("verify result :ok r2"));
  EXPECT_TRUE(log.Contains("verify error : "));
}

}  // namespace
