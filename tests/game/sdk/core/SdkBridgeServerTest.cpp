// The SDK core against the real back end, started in-process on loopback: the replies it
// reads are the ones the server really gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/core/SdkBridgeFixture.h"
#include "game/sdk/net/QuorHttpRequest.h"
#include "game/sdk/store/QuorSDKData.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/ServerLog.h"

namespace {

using QuorSDK::QuorSDKData;
using QuorSDK::SdkBridge;

class SdkBridgeServerTest : public lumo::test::SdkBridgeFixture {
protected:
  SdkBridgeServerTest()
  {
    server::ServerLog::SetStandardError(false);
    server::ServerConfig config;
    config.dataDir = dir / "server";
    config.contentDir = dir / "content";
    // Both sides must hold the same key; the fixture has put this one in the SDK's settings.
    config.sdkKey = key;
    config.passwordCost = server::Crypto::PasswordCost::Minimum;
    std::filesystem::create_directories(config.contentDir);
    backend_ = std::make_unique<server::Server>(config);
    backend_->Start();
    engine::Services::MutableSettings().Override(QuorSDK::SDKConfig::kBaseUrlSetting,
                                                 backend_->BaseUrl() + "/GetSdkBaseUrl.php");
    QuorSDKData::ResetInstance();
  }
  ~SdkBridgeServerTest() override
  {
    // Stopped before the log is turned back on, so that its shutdown stays quiet too.
    backend_.reset();
    server::ServerLog::SetStandardError(true);
  }

  std::unique_ptr<server::Server> backend_;
};

TEST_F(SdkBridgeServerTest, StartRoleReportAndPayOrderWithTheRealServer)
{
  answerInit = true;
  SdkBridge& bridge = StartBridge(2);
  // Two calls are expected, the init reply and then ShowUpdate.
  PumpUntil([&] { return callBack.calls.size() >= 2; }, "the start's report");
  ASSERT_EQ(callBack.calls.size(), 2u);
  EXPECT_EQ(callBack.calls[0].rfind("OnInitCallBack {", 0), 0u) << callBack.calls[0];
  EXPECT_EQ(QuorSDKData::GetInitURL(), backend_->BaseUrl() + "/sdk/Init.php");

  // A guest account, as the window would log it in.
  std::optional<std::string> guest;
  // Both handlers fill `guest`, so an error ends the wait as well and its text appears in the
  // failure message.
  QuorSDK::QuorHttpRequest::QuorSDKQuickLogin([&](const std::string& reply) { guest = reply; },
                                              [&](const std::string& error) { guest = error; });
  PumpUntil([&] { return guest.has_value(); }, "the guest login");
  ASSERT_TRUE(guest);
  // No login window runs here, so the reply is handed over by hand; this sets the account id that
  // the order below needs.
  bridge.OnQuorSDKLoginCallBack(*guest);
  const std::string accountId = QuorSDKData::Instance().mQuorAccountId;
  ASSERT_FALSE(accountId.empty()) << *guest;

  callBack.calls.clear();
  bridge.SetRoleData("u7", "Kim", "1", "0", "1", "no", "");
  PumpUntil([&] { return callBack.calls.size() >= 2; }, "the Facebook and rating replies");
  bool facebook = false;
  bool rating = false;
  // The two replies may come in either order, so they are searched for by name.
  for (const std::string& call : callBack.calls) {
    if (call.rfind("OnFBShareInfoChangedCallBack ", 0) == 0) {
      // 29 is the length of "OnFBShareInfoChangedCallBack " with its space; the JSON follows.
      const auto info = nlohmann::json::parse(call.substr(29));
      facebook = info.contains("isNeedShow") && info.contains("tipsNum");
    }
    rating = rating || call.rfind("OnFiveStarInfoChangedCallBack ", 0) == 0;
  }
  EXPECT_TRUE(facebook);
  EXPECT_TRUE(rating);

  QuorSDK::SDKConfig::Instance().paySDKChanelEnum = QuorSDK::PaySDKChanelEnum::DiffByPlat;
  bridge.Pay(301, 1, "u7", "Kim", "1", "1", "1t" + accountId + "t301", "");
  PumpUntil([&] { return !PluginCalls("SDKBridgeActivity.Pay").empty(); }, "the plugin's pay");
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.Pay"),
            std::vector<std::string>{"SDKBridgeActivity.Pay(com.marlow.pql.stage301|0||1|1t" + accountId +
                                     "t301|" + backend_->BaseUrl() + "/sdk/PayNotify.php|)"});
  // The shared key must not reach the log at any step of the run.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
}

}  // namespace
