// The SDK core's queries, configuration, role reports, bug report, pay orders and plugin
// pass-throughs against a recording plugin and an SDK server stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/NativeError.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/net/WWWForm.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/core/SdkBridgeFixture.h"
#include "game/sdk/store/QuorSDKData.h"

namespace {

using QuorSDK::PaySDKChanelEnum;
using QuorSDK::QuorSDKData;
using QuorSDK::SdkBridge;
using QuorSDK::SDKChanelEnum;
using QuorSDK::SDKConfig;

class SdkBridgeTest : public lumo::test::SdkBridgeFixture {
protected:
  // Facebook in use and started, so its wrapper calls are passed on.
  void StartFacebook()
  {
    // The application id goes into the manifest map before FBInit runs. The helper touches only
    // the manifest and the Facebook wrapper, so tests call it after StartBridge and set up
    // AppsFlyer separately.
    meta["com.facebook.sdk.ApplicationId"] = "4242";
    QuorSDK::FBSdkBridge::Instance()->FBInit();
  }
};

TEST_F(SdkBridgeTest, TheChannelComesFromTheManifestElseFromTheConfiguration)
{
  // The override comes before the reset, so the configuration made afterwards is read from
  // settings that already hold 2. The manifest value is then changed without another reset,
  // because GetSDKChanel looks it up on each call.
  engine::Services::MutableSettings().Override(SDKConfig::kChanelSetting, "2");
  ResetSdkData();
  meta["QuorSdkChanel"] = "3";
  EXPECT_EQ(SdkBridge::GetSDKChanel(), 3);
  // An empty manifest value counts as absent, so the answer falls back to the configured 2, just
  // as it does once the entry is erased.
  meta["QuorSdkChanel"] = "";
  EXPECT_EQ(SdkBridge::GetSDKChanel(), 2);
  meta.erase("QuorSdkChanel");
  EXPECT_EQ(SdkBridge::GetSDKChanel(), 2);
  // Text that is present but is not a number does not fall back to the configuration. It throws,
  // so a mistyped manifest can't pass for the configured channel.
  meta["QuorSdkChanel"] = "two";
  EXPECT_THROW(SdkBridge::GetSDKChanel(), engine::bridge::NativeError);
}

TEST_F(SdkBridgeTest, ThePayChannelFollowsTheBuildsRule)
{
  struct Case {
    PaySDKChanelEnum rule;
    const char* chanel;
    int expected;
  };
  // Default gives 1 whatever the channel is, and the wallet rules give fixed numbers too.
  // DiffByPlat depends on the channel: 2 gives 2001 and 1 gives 1001, which fits channel * 1000 +
  // 1. Its empty row takes the configured channel, which is 1 here.
  const std::vector<Case> cases = {
      {PaySDKChanelEnum::Default, "2", 1},      {PaySDKChanelEnum::DiffByPlat, "2", 2001},
      {PaySDKChanelEnum::DiffByPlat, "", 1001}, {PaySDKChanelEnum::AliPay, "2", 6},
      {PaySDKChanelEnum::WeChat, "3", 7},       {PaySDKChanelEnum::AliPayAndWeChat, "1", 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.rule)) + " on channel '" + c.chanel + "'");
    meta["QuorSdkChanel"] = c.chanel;
    // The rule is written straight into the shared configuration, so the rows need no reset
    // between them. Each row sets both the channel and the rule, and nothing carries over from the
    // row before.
    SDKConfig::Instance().paySDKChanelEnum = c.rule;
    EXPECT_EQ(SdkBridge::GetPaySDKChanel(), c.expected);
  }
}

TEST_F(SdkBridgeTest, TheConfigurationIsReadFromTheBuildSettings)
{
  engine::BuildSettings& settings = engine::Services::MutableSettings();
  settings.Override(SDKConfig::kPayChanelSetting, "999");
  settings.Override(SDKConfig::kVersionNamePCSetting, "2.3.4");
  settings.Override(SDKConfig::kTestRuntimePlatformSetting, "1");
  settings.Override(SDKConfig::kTestSdkChannelSetting, "5");  // not a channel: the default stays
  // The configuration must be made anew after the overrides, since it is filled from the settings
  // when it is made and not at each read.
  ResetSdkData();
  const SDKConfig& config = SDKConfig::Instance();
  EXPECT_EQ(config.paySDKChanelEnum, PaySDKChanelEnum::AliPayAndWeChat);
  EXPECT_EQ(config.versionNamePC, "2.3.4");
  EXPECT_EQ(config.packageNamePC, "com.marlow.pql");
  EXPECT_EQ(config.testRuntimePlatform, QuorSDK::MyRuntimePlatform::IOS);
  EXPECT_EQ(config.testSdkChannel, SDKChanelEnum::QuorSDK);
  EXPECT_EQ(config.sdkChanel, SDKChanelEnum::QuorSDK);
  // The rejected 5 is not dropped silently: the log has to name the setting, so that a bad build
  // value can be traced.
  EXPECT_TRUE(log.Contains(SDKConfig::kTestSdkChannelSetting));
  EXPECT_EQ(config.key, key);
  EXPECT_EQ(SdkBridge::GetSDKKey(), key);
  // The SDK data takes the base-URL page from the configuration when it is made.
  EXPECT_EQ(QuorSDKData::Instance().sdkBaseUrl, server.Url("/GetSdkBaseUrl.php"));

  // The manifest key wins over the configured one. No reset is needed, so GetSDKKey looks at the
  // manifest even when the configuration already holds a key.
  meta["QuorSdkKey"] = "manifest-key-00ff";
  EXPECT_EQ(SdkBridge::GetSDKKey(), "manifest-key-00ff");
}

TEST_F(SdkBridgeTest, ABuildWithoutAKeyHasNoneAndSaysSo)
{
  // The whole settings object is replaced here instead of overridden, because an override could
  // not remove the key that the usual test settings carry.
  engine::BuildSettings settings = engine::BuildSettings::Parse(R"({"sdk.chanel": 1})");
  engine::Services::SetSettings(std::make_unique<engine::BuildSettings>(settings));
  ResetSdkData();
  EXPECT_TRUE(SDKConfig::Instance().key.empty());
  EXPECT_TRUE(SdkBridge::GetSDKKey().empty());
  // The assertion has to stop the test when there are no errors, since back() on an empty list is
  // undefined.
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors().back().find("no SDK key"), std::string::npos);
}

TEST_F(SdkBridgeTest, RoleDataGoesToTheServerFacebookAppsFlyerAndThePlugin)
{
  // Channel 2 is served by the plugin, so its calls can be read from the recorder. Channel 1 would
  // start the account window instead.
  SdkBridge& bridge = StartBridge(2);
  StartFacebook();
  QuorSDKData& data = QuorSDKData::Instance();
  // The account id and the AppsFlyer key are set before the role report because the report uses
  // both: the id is sent to Facebook and AppsFlyer, and the key is what brings AppsFlyer into use.
  data.mQuorAccountId = "5001";
  data.appsflyerKey = "af-dev-key-7d2e";
  // The reply is queued before SetRoleData, which causes the request. It is built to give a tips
  // count of 2: the share reward is not received (1), invite a is not received (1), and invite b
  // already is (0).
  Answer(
      "FBInfo.php",
      {{200,
        R"({"errCode":0,"tIsNeedShow":1,"tInviteMsg":"come","fbShowData":{"tShareUrl":"u","tPictureUrl":"p",)"
        R"("tMailRewardId":"m","tShareNum":0,"tIsGetReward":0},"fbInviteData":{"invateNum":"1",)"
        R"("tMaxInvateNum":"5","invateData":{"a":{"tTitle":"t","tDesc":"d","isGetReward":0},)"
        R"("b":{"tTitle":"t","tDesc":"d","isGetReward":1}}}})"}});
  const std::string rating = R"({"errCode":0,"isNeedShow":"1","status":2})";
  Answer("FiveStarInfo.php", {{200, rating}});

  bridge.SetRoleData("u7", "Kim", "12", "3", "s1", "Lake", "x");
  EXPECT_EQ(data.gameUserId, "u7");
  EXPECT_EQ(data.userNickName, "Kim");
  EXPECT_EQ(data.serverId, "s1");
  EXPECT_EQ(data.serverName, "Lake");
  // The plugin gets the seven arguments unchanged and in the caller's order. The recorder joins
  // them with bars, so swapped arguments would show in this text.
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.SetRoleData"),
            std::vector<std::string>{"SDKBridgeActivity.SetRoleData(u7|Kim|12|3|s1|Lake|x)"});
  EXPECT_EQ(PluginCalls("QuorFbSDK.FBLogLogin"), std::vector<std::string>{"QuorFbSDK.FBLogLogin(5001|u7)"});
  // AppsFlyer knows the player by account id and role id joined with an underscore, 5001 and u7
  // giving 5001_u7, while Facebook takes them as two values.
  EXPECT_EQ(PluginCalls("AppsFlyerLib.setAppUserId"),
            std::vector<std::string>{"AppsFlyerLib.setAppUserId(5001_u7)"});
  EXPECT_EQ(
      PluginCalls("AppsFlyerLib.trackEvent"),
      std::vector<std::string>{"AppsFlyerLib.trackEvent(com.marlow.Sdk.SDKBridgeActivity|af_login|{})"});

  // The plugin calls above were checked without running any frames, so they must be made inside
  // SetRoleData itself. The three server posts are waited for instead.
  PumpUntilPosts("RoleEnter.php", 1);
  PumpUntilPosts("FBInfo.php", 1);
  PumpUntilPosts("FiveStarInfo.php", 1);
  const Fields enter = Posts("RoleEnter.php").at(0).fields;
  const std::vector<std::string> allNames = FieldNames(enter);
  // Only the first six fields are compared, in order, and whatever follows them is left open. The
  // range needs a post with at least six fields.
  const std::vector<std::string> enterNames(allNames.begin(), allNames.begin() + 6);
  EXPECT_EQ(enterNames,
            (std::vector<std::string>{"tAccountId", "tServerId", "tName", "tLv", "tUserId", "tKey"}));
  EXPECT_EQ(FieldValue(enter, "tName"), "Kim");
  EXPECT_EQ(FieldValue(enter, "tLv"), "12");
  const Fields facebook = Posts("FBInfo.php").at(0).fields;
  EXPECT_EQ(FieldValue(facebook, "tAccountId"), "5001");
  EXPECT_EQ(FieldValue(facebook, "tUserId"), "u7");
  EXPECT_EQ(FieldValue(facebook, "tServerId"), "s1");

  // The share reward and one invite reward wait.
  EXPECT_EQ(callBack.calls.size(), 2u);
  // The calls are searched, not indexed, because the Facebook and rating replies may arrive in
  // either order.
  EXPECT_NE(std::find(callBack.calls.begin(), callBack.calls.end(),
                      R"(OnFBShareInfoChangedCallBack {"isNeedShow":1,"tipsNum":2})"),
            callBack.calls.end());
  // The rating reply reaches the game as the server's own text, not as a rebuilt object, so even
  // its spacing and its number sent as text must survive.
  EXPECT_NE(
      std::find(callBack.calls.begin(), callBack.calls.end(), "OnFiveStarInfoChangedCallBack " + rating),
      callBack.calls.end());
}

TEST_F(SdkBridgeTest, WithoutAppsFlyerTheRoleReportSkipsIt)
{
  SdkBridge& bridge = StartBridge(2);
  // With errCode 1 the rating reply is refused: the game gets no callback and the refusal goes to
  // the log. The AppsFlyer key is left unset, and that alone must keep the role report away from
  // its library.
  Answer("FiveStarInfo.php", {{200, R"({"errCode":1})"}});
  bridge.SetRoleData("u7", "Kim", "12", "3", "s1", "Lake", "");
  PumpUntilPosts("FiveStarInfo.php", 1);
  EXPECT_TRUE(PluginCalls("AppsFlyerLib").empty());
  EXPECT_TRUE(callBack.calls.empty());
  EXPECT_TRUE(log.Contains("OnFiveStarInfoChanged error :"));
}

TEST_F(SdkBridgeTest, OnlyEveryTenthLevelReachesFacebookAndAppsFlyer)
{
  struct Case {
    const char* level;
    bool reported;
  };
  SdkBridge& bridge = StartBridge(2);
  StartFacebook();
  QuorSDKData::Instance().appsflyerKey = "af-dev-key-7d2e";
  std::size_t posts = 0;
  // 20 is a multiple of ten and 21 is not. "abc" is no number at all, and "10x" shows that the
  // whole text has to be a number: reading just its leading 10 would wrongly report it.
  for (const Case& c : std::vector<Case>{{"20", true}, {"21", false}, {"abc", false}, {"10x", false}}) {
    SCOPED_TRACE(c.level);
    // The recorder is cleared so that each row sees its own plugin calls only. Server posts pile
    // up over the rows instead, which is why their expected total is counted in posts.
    pluginCalls.clear();
    bridge.UserLvUp("u7", "Kim", c.level, "0", "s1", "Lake", "");
    EXPECT_EQ(
        PluginCalls("QuorFbSDK.FBLogLevelUp"),
        c.reported ? std::vector<std::string>{"QuorFbSDK.FBLogLevelUp(20)"} : std::vector<std::string>{});
    EXPECT_EQ(PluginCalls("AppsFlyerLib.trackEvent"),
              c.reported
                  ? std::vector<std::string>{"AppsFlyerLib.trackEvent(com.marlow.Sdk.SDKBridgeActivity|"
                                             "af_level_achieved|{\"af_level\":\"20\"})"}
                  : std::vector<std::string>{});
    // The ten-level filter applies to Facebook and AppsFlyer alone. The plugin and the server get
    // each level as the text that was passed in, even "abc".
    EXPECT_EQ(PluginCalls("SDKBridgeActivity.UserLvUp"),
              std::vector<std::string>{"SDKBridgeActivity.UserLvUp(u7|Kim|" + std::string(c.level) +
                                       "|0|s1|Lake|)"});
    PumpUntilPosts("RoleLvUp.php", ++posts);
    const Fields sent = Posts("RoleLvUp.php").back().fields;
    EXPECT_EQ(FieldValue(sent, "tLv"), c.level);
    EXPECT_EQ(FieldValue(sent, "tUserId"), "u7");
  }
}

TEST_F(SdkBridgeTest, TheBugReportOpensTheEscapedPairsInOrder)
{
  // The device description is shared by the whole process, so the current one is kept here and put
  // back at the end. The fixed values make the address predictable on any machine.
  const engine::DeviceInfo previous = engine::DeviceInfo::Current();
  engine::DeviceInfo device = previous;
  device.model = "Desk 3";
  device.operatingSystem = "Linux 6.1";
  device.graphicsDeviceName = "Headless";
  engine::DeviceInfo::SetCurrent(device);
  SdkBridge& bridge = StartBridge(2);
  QuorSDKData& data = QuorSDKData::Instance();
  data.bugReportUrl = "http://127.0.0.1:9/bug";
  data.mQuorAccountId = "5001";

  // Each argument holds characters that would break a query: a bare & in "s&1" would start a new
  // pair. The space becomes +, & becomes %26, = becomes %3D, / becomes %2F, and é becomes its two
  // UTF-8 bytes, %C3%A9.
  bridge.QuorSDKBugReport("u 7", "s&1", "Kim=Lee/é");
  ASSERT_EQ(SdkBridge::OpenedUrls().size(), 1u);
  // The order of the pairs is part of the check. Language and device id differ between machines,
  // so they are asked from the same functions the bridge offers instead of being written out.
  const std::string expected =
      "http://127.0.0.1:9/"
      "bug?tAccountId=5001&tUserId=u+7&tServerId=s%261&tNickName=Kim%3DLee%2F%C3%A9&tKey=" +
      key + "&tLanguageEnum=" + std::to_string(SdkBridge::GetLanguage()) +
      "&tChannel=1&tDeviceId=" + engine::WWWForm::Escape(SdkBridge::GetDeviceUniqueIdentifier()) +
      "&tVersionId=1.9.0&tPacketName=com.marlow.pql&tDeviceMode=Desk+3&tOperatingSystem=Linux+6.1"
      "&tGraphicsDeviceName=Headless";
  EXPECT_EQ(SdkBridge::OpenedUrls()[0], expected);
  EXPECT_TRUE(log.Contains("OpenUrl"));
  // The opened address carries the key, and opening it is logged. Each captured line is searched,
  // so the logged address must leave the key out.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
  engine::DeviceInfo::SetCurrent(previous);
}

TEST_F(SdkBridgeTest, TheStorePageAndTheRatingPageOpenTheUpdateAddress)
{
  SdkBridge& bridge = StartBridge(2);
  QuorSDKData& data = QuorSDKData::Instance();
  data.tUpdateUrl = "http://127.0.0.1:9/store";
  data.mQuorAccountId = "5001";
  data.gameUserId = "u7";
  data.serverId = "s1";
  // Both calls open tUpdateUrl, but only OpenFiveStar also tells the server, which is why a single
  // FiveStarOpen.php post is expected below.
  bridge.OpenUpdateUrl();
  bridge.OpenFiveStar();
  // The addresses are checked before any frame is run, so opening the page must not wait for the
  // server's answer.
  EXPECT_EQ(SdkBridge::OpenedUrls(),
            (std::vector<std::string>{"http://127.0.0.1:9/store", "http://127.0.0.1:9/store"}));
  PumpUntilPosts("FiveStarOpen.php", 1);
  const Fields sent = Posts("FiveStarOpen.php").at(0).fields;
  EXPECT_EQ(FieldValue(sent, "tAccountId"), "5001");
  EXPECT_EQ(FieldValue(sent, "tUserId"), "u7");
  EXPECT_EQ(FieldValue(sent, "tServerId"), "s1");
  // The answer to FiveStarOpen.php comes back through the same callback as the rating info, again
  // as the reply's own text.
  EXPECT_EQ(callBack.calls, std::vector<std::string>{"OnFiveStarInfoChangedCallBack {\"errCode\":0}"});
}

// One row of the reply table: reply and extraStr are handed to OnQuorPayReqCallBack as they stand.
// The name is more than a label, since the loop compares it with "refused" to leave that row out
// of the error check.
struct PayCase {
  const char* name;
  std::string reply;
  std::string extraStr;
  // The plugin's Pay, or empty when it must not be called.
  std::string pluginCall;
};

TEST_F(SdkBridgeTest, APayOrderGoesToTheServerAndItsAnswerToThePlugin)
{
  SdkBridge& bridge = StartBridge(2);
  SDKConfig::Instance().paySDKChanelEnum = PaySDKChanelEnum::WeChat;
  QuorSDKData::Instance().mQuorAccountId = "5001";
  const std::string accepted =
      R"({"errCode":0,"price":"4.99","extra":"1t5001t301","tCallBackUrl":"http://127.0.0.1:9/notify",)"
      R"("tChannelConfig":"gems_300","tName":"Gems"})";
  Answer("PayReq.php", {{200, accepted}});
  bridge.Pay(301, 3, "u7", "Kim", "s1", "12", "1t5001t301", "ignored");
  PumpUntilPosts("PayReq.php", 1);
  const Fields sent = Posts("PayReq.php").at(0).fields;
  const std::vector<std::string> names = FieldNames(sent);
  // Only the last nine fields are compared, so the fields sent ahead of them are left open. The
  // subtraction needs a post with at least nine fields.
  const std::vector<std::string> tail(names.end() - 9, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"tAccountId", "tExtra1", "tTime", "tPayChannel", "tStageId",
                                            "tUserId", "tServerId", "tNickName", "tLv"}));
  // The 7 comes from the WeChat rule set above and not from an argument of Pay.
  EXPECT_EQ(FieldValue(sent, "tPayChannel"), "7");
  EXPECT_EQ(FieldValue(sent, "tStageId"), "301");
  EXPECT_EQ(FieldValue(sent, "tExtra1"), "1t5001t301");
  EXPECT_EQ(FieldValue(sent, "tAccountId"), "5001");
  // The plugin's values follow the reply: tChannelConfig, price, tName, then 1, extra and
  // tCallBackUrl. The 1 stays although Pay was called with 3, and the last item is empty even
  // though Pay's last argument was not.
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.Pay"),
            std::vector<std::string>{
                "SDKBridgeActivity.Pay(gems_300|4.99|Gems|1|1t5001t301|http://127.0.0.1:9/notify|)"});
}

TEST_F(SdkBridgeTest, PayRepliesThatLackPartsOrRefuse)
{
  // A missing price becomes 0 and a missing name an empty text, and the order still goes on.
  // Without a channel config or with a price that can't be read, the plugin must not be called. A
  // price may be text or a number, and extraStr becomes the plugin's last value, as the 7 shows.
  const std::vector<PayCase> cases = {
      {"no price, no name",
       R"({"errCode":0,"extra":"e","tCallBackUrl":"http://127.0.0.1:9/n","tChannelConfig":"cfg"})", "",
       "SDKBridgeActivity.Pay(cfg|0|<none>|1|e|http://127.0.0.1:9/n|)"},
      {"a number price and the chooser's wallet",
       R"({"errCode":0,"price":6,"extra":"e","tCallBackUrl":"u","tChannelConfig":"cfg","tName":"N"})", "7",
       "SDKBridgeActivity.Pay(cfg|6|N|1|e|u|7)"},
      {"no channel config", R"({"errCode":0,"price":"1","extra":"e","tCallBackUrl":"u"})", "", ""},
      {"a price that is not a number",
       R"({"errCode":0,"price":"cheap","extra":"e","tCallBackUrl":"u","tChannelConfig":"c"})", "", ""},
      {"refused", R"({"errCode":3,"errMsg":"sold out","extra":"e","tCallBackUrl":"u","tChannelConfig":"c"})",
       "", ""},
      {"not JSON", "<html>", "", ""},
  };
  SdkBridge& bridge = StartBridge(2);
  for (const PayCase& c : cases) {
    SCOPED_TRACE(c.name);
    pluginCalls.clear();
    // The log keeps growing over the rows, so each row compares against its own starting count.
    const std::size_t errors = log.Errors().size();
    bridge.OnQuorPayReqCallBack(c.reply, c.extraStr);
    std::vector<std::string> calls = PluginCalls("SDKBridgeActivity.Pay");
    for (std::string& call : calls) {
      // An empty item name shows as "||"; spell it out for the table.
      if (const auto at = call.find("|0||"); at != std::string::npos) {
        call.replace(at, 4, "|0|<none>|");
      }
    }
    EXPECT_EQ(calls,
              c.pluginCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.pluginCall});
    // A refusal is the player's news (the pay tips line), the others are faults to log.
    if (std::string(c.name) != "refused") {
      // This checks both directions: a row without a plugin call must add an error, and a row that
      // reached the plugin must add none.
      EXPECT_EQ(log.Errors().size() > errors, c.pluginCall.empty());
    }
  }
}

TEST_F(SdkBridgeTest, TheTwoWalletRuleAsksThePlayerFirstAndTheDefaultRuleSendsOne)
{
  SdkBridge& bridge = StartBridge(2);
  SDKConfig::Instance().paySDKChanelEnum = PaySDKChanelEnum::AliPayAndWeChat;
  bridge.Pay(301, 1, "u7", "Kim", "s1", "12", "cb", "");
  // One frame is run so that a request sent by mistake would have a chance to show up. Under this
  // rule nothing may be sent until the player has picked a wallet.
  engine.Step();
  EXPECT_TRUE(AllPosts().empty());

  SDKConfig::Instance().paySDKChanelEnum = PaySDKChanelEnum::Default;
  bridge.Pay(301, 1, "u7", "Kim", "s1", "12", "cb", "");
  // The expected total is one post, so the first Pay must have left nothing waiting that goes out
  // late.
  PumpUntilPosts("PayReq.php", 1);
  EXPECT_EQ(FieldValue(Posts("PayReq.php").at(0).fields, "tPayChannel"), "1");
}

TEST_F(SdkBridgeTest, APurchaseIsLoggedToFacebookAndAppsFlyerAlways)
{
  SdkBridge& bridge = StartBridge(2);
  StartFacebook();
  // This guards the point of the test: AppsFlyer counts as not in use, and yet the purchase event
  // below must reach it, unlike the role report, which is skipped in that state.
  ASSERT_FALSE(QuorSDKData::Instance().IsUseAppsFlyer());
  // The float nearest to 4.99 is about 4.98999977, so the amount must be shortened when it is
  // written as text. Both reports expect exactly 4.99.
  bridge.PaySuccessLog(4.99f, "USD");
  EXPECT_EQ(PluginCalls("QuorFbSDK.FBLogPurchases"),
            std::vector<std::string>{"QuorFbSDK.FBLogPurchases(4.99|USD)"});
  EXPECT_EQ(PluginCalls("AppsFlyerLib.trackEvent"),
            std::vector<std::string>{"AppsFlyerLib.trackEvent(com.marlow.Sdk.SDKBridgeActivity|af_purchase|"
                                     "{\"af_revenue\":\"4.99\",\"af_currency\":\"USD\"})"});
}

TEST_F(SdkBridgeTest, TheWebViewsCloseActionRunsOnce)
{
  SdkBridge& bridge = StartBridge(2);
  int closed = 0;
  bridge.ShowWebView("http://127.0.0.1:9/page", {1, 2, 300, 400}, [&] { ++closed; });
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.ShowWebView"),
            std::vector<std::string>{"SDKBridgeActivity.ShowWebView(http://127.0.0.1:9/page|1|2|300|400)"});
  // The first close comes as an engine message addressed by object and method name, the second as
  // a direct call. The frame between them lets the message be handled first, and the count must
  // stay at 1 after both.
  engine::SendMessage("SdkBridge", "OnWebViewClosed", "");
  engine.Step();
  bridge.OnWebViewClosed("");
  EXPECT_EQ(closed, 1);
  // The view is already closed at this point, and CloseWebView must still reach the plugin. The
  // calls after it are plain pass-throughs, where empty arguments are handed on as well.
  bridge.CloseWebView();
  bridge.SetExtraData(R"({"type":1})");
  bridge.ShowUserCenter("");
  bridge.CreateRole("u7", "Kim", "1", "s1", "Lake", "");
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.CloseWebView").size(), 1u);
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.SetExtraData"),
            std::vector<std::string>{R"(SDKBridgeActivity.SetExtraData({"type":1}))"});
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.ShowUserCenter").size(), 1u);
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.CreateRole"),
            std::vector<std::string>{"SDKBridgeActivity.CreateRole(u7|Kim|1|s1|Lake|)"});
}

TEST_F(SdkBridgeTest, TheClickMaskIsTheGamesWhenItGaveOne)
{
  SdkBridge& bridge = StartBridge(2);
  bridge.ShowMask();
  // Showing twice and hiding once must give exactly 2 and 1: the bridge passes each call on and
  // does not merge repeated ones.
  bridge.ShowMask();
  bridge.HideMask();
  EXPECT_EQ(mask.shown, 2);
  EXPECT_EQ(mask.hidden, 1);

  meta["QuorSdkChanel"] = "2";
  // The second Init replaces the first one's settings and gives no mask. The log must mention the
  // missing interface, although this same call leaves SDKLog switched off.
  bridge.Init(&callBack, false, QuorSDK::SDKLanguageEnum::English, nullptr);
  EXPECT_TRUE(log.Contains("IQuorSDKClickMask"));
  EXPECT_FALSE(QuorSDK::SDKLog::isLog);
  // With no mask given, both calls must do no harm, and they must not reach the mask from the
  // earlier start, whose count stays at 2.
  bridge.ShowMask();
  bridge.HideMask();
  EXPECT_EQ(mask.shown, 2);
  EXPECT_EQ(QuorSDKData::Instance().tLanguageEnum, QuorSDK::SDKLanguageEnum::English);
}

}  // namespace
