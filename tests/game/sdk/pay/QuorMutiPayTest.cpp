/*
 * Follows an order through the payment chooser: Show stores it, a wallet button hides the page and
 * posts it to PayReq.php, and values from the reply are passed to the plugin's Pay. The loopback
 * handler records posted orders in orders and the plugin method records payments in pays, so both
 * ends can be checked. The reply arrives over later frames, which is why RunUntil pumps the HTTP
 * client and the engine together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/Plugin.h"
#include "engine/canvas/Button.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/net/HttpClient.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using QuorSDK::QuorMutiPay;
using QuorSDK::QuorSDKData;

// The root has a Button of its own next to QuorMutiPay: it is the background, whose click closes
// the page without an order.
constexpr const char* kPageTemplate = R"({"name": "PayPage", "active": false,
  "components": [{"type": "Button"},
                 {"type": "QuorMutiPay", "refs": {"aliPayBtn": "AliPay", "weChatPayBtn": "WeChat"}}],
  "children": [{"name": "AliPay", "components": [{"type": "Button"}]},
               {"name": "WeChat", "components": [{"type": "Button"}]}]})";

// The chooser on its own against a loopback SDK server, with the plugin's Pay recorded.
class QuorMutiPayTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  QuorMutiPayTest()
  {
    engine::Services::MutableSettings().Override(QuorSDK::SdkBridge::kSdkKeySetting, "pay-test-key-0000");
    server.Server().set_keep_alive_max_count(1);
    // Builds the reply from the posted fields, so stage 3 comes back as pkg.stage3 and tExtra1 as
    // extra. The Pay arguments then show that the reply belongs to this very order.
    server.Server().Post("/sdk/PayReq.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::map<std::string, std::string> fields;
      for (const auto& [name, value] : req.params) {
        fields[name] = value;
      }
      // Handlers run on the server's threads, while the tests read the list through Orders.
      std::lock_guard lock(mutex);
      orders.push_back(fields);
      res.set_content(R"({"errCode":0,"extra":")" + fields["tExtra1"] +
                          R"(","tCallBackUrl":"http://127.0.0.1/notify","tChannelConfig":"pkg.stage)" +
                          fields["tStageId"] + R"(","price":4.99,"tName":"Gems"})",
                      "application/json");
    });
    server.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    QuorSDKData::ResetInstance();
    // The order goes to PayReq.php below this base, so the path must match the one handled above.
    QuorSDKData::SetLoginUrl(server.Url("/sdk/"));
    QuorSDKData::Instance().mQuorAccountId = "acc-77";

    using Kind = engine::bridge::Value::Kind;
    engine::bridge::Plugin::Current().AddInstance(
        "com.marlow.Sdk.SDKBridgeActivity", "Pay",
        {Kind::String, Kind::Float, Kind::String, Kind::Int, Kind::String, Kind::String, Kind::String},
        [this](const std::vector<engine::bridge::Value>& a) {
          // Joins the seven arguments with bars. std::to_string prints 4.99 as 4.990000, and
          // keeping four characters cuts it back to 4.99.
          pays.push_back(a[0].AsString() + "|" + std::to_string(a[1].AsFloat()).substr(0, 4) + "|" +
                         a[2].AsString() + "|" + std::to_string(a[3].AsInt()) + "|" + a[4].AsString() + "|" +
                         a[5].AsString() + "|" + a[6].AsString());
          return engine::bridge::Value();
        });

    page = engine::Template::Parse(kPageTemplate, "test PayPage")->Instantiate(nullptr);
    chooser = page->GetComponent<QuorMutiPay>();
  }
  ~QuorMutiPayTest() override { QuorSDKData::ResetInstance(); }

  // Returns a copy, so the caller can look through it after the lock is released.
  std::vector<std::map<std::string, std::string>> Orders()
  {
    std::lock_guard lock(mutex);
    return orders;
  }

  ::testing::AssertionResult RunUntil(const std::function<bool()>& done)
  {
    for (int frame = 0; frame < 2000; ++frame) {
      if (done()) {
        return ::testing::AssertionSuccess();
      }
      engine.Http().Wait(std::chrono::milliseconds(5));
      Frames(1);
    }
    return ::testing::AssertionFailure() << "gave up waiting";
  }

  void ShowOrder() { chooser->Show(3, 60, "user-9", "Nick", "srv-2", "15", "cb-info", "extra-data"); }

  // An empty path means the page's root, and with it the background button.
  engine::Button& ButtonAt(const std::string& path)
  {
    return *(path.empty() ? page : page->FindChild(path))->GetComponent<engine::Button>();
  }

  lumo::test::LoopbackHttpServer server;
  std::mutex mutex;
  std::vector<std::map<std::string, std::string>> orders;
  std::vector<std::string> pays;
  engine::GameObject* page = nullptr;
  QuorMutiPay* chooser = nullptr;
};

TEST_F(QuorMutiPayTest, EachWalletSendsThePendingOrderOnceAndPaysWithItsChannel)
{
  struct Case {
    const char* button;
    const char* channel;
  };
  for (const Case& c : {Case{"AliPay", "6"}, Case{"WeChat", "7"}}) {
    orders.clear();
    pays.clear();
    ShowOrder();
    EXPECT_TRUE(chooser->IsShown());
    ButtonAt(c.button).Click();
    EXPECT_FALSE(chooser->IsShown()) << "hidden before the order goes out";
    ButtonAt(c.button).Click();  // the hidden page sends nothing more
    ASSERT_TRUE(RunUntil([&] { return !pays.empty(); })) << c.button;
    // Extra frames leave room for a second order to show up before the orders are counted.
    Frames(3);

    const auto sent = Orders();
    ASSERT_EQ(sent.size(), 1u) << c.button;
    const std::map<std::string, std::string> expected = {
        {"tPayChannel", c.channel}, {"tAccountId", "acc-77"}, {"tStageId", "3"}, {"tUserId", "user-9"},
        {"tNickName", "Nick"},      {"tServerId", "srv-2"},   {"tLv", "15"},     {"tExtra1", "cb-info"}};
    for (const auto& [name, value] : expected) {
      // The placeholder avoids the exception at would throw for a missing field, so the failure
      // names the field instead.
      EXPECT_EQ(sent[0].count(name) ? sent[0].at(name) : "<absent>", value) << c.button << " " << name;
    }
    // Package text, price, name and callback URL come from the reply; the last part is the
    // wallet's channel, 6 or 7.
    EXPECT_EQ(pays, (std::vector<std::string>{
                        std::string("pkg.stage3|4.99|Gems|1|cb-info|http://127.0.0.1/notify|") + c.channel}));
    EXPECT_FALSE(chooser->IsShown());
  }
}

TEST_F(QuorMutiPayTest, TheBackgroundClosesWithoutAnOrder)
{
  ShowOrder();
  EXPECT_EQ(chooser->itemId, 3);
  EXPECT_EQ(chooser->amount, 60);
  EXPECT_EQ(chooser->extraData, "extra-data");
  ButtonAt("").Click();
  EXPECT_FALSE(chooser->IsShown());
  chooser->OnAliPay();  // a handler bound to another control finds no pending showing
  // Gives an unwanted order time to reach the server, since there is no event to wait for when
  // none is expected.
  Frames(20);
  EXPECT_TRUE(Orders().empty());

  // A new showing replaces the order.
  chooser->Show(8, 1, "u", "n", "s", "1", "second", "");
  chooser->OnWeChatPay();
  ASSERT_TRUE(RunUntil([&] { return !pays.empty(); }));
  // Index 0 is this order, because the closed showing sent none.
  EXPECT_EQ(Orders().at(0).at("tStageId"), "8");
  EXPECT_EQ(Orders().at(0).at("tExtra1"), "second");
}

}  // namespace
