// The SDK's start, its channel log-in, log-out and exit against a recording plugin and an
// SDK server stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/core/SdkBridgeFixture.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/store/QuorPlayerPref.h"
#include "game/sdk/store/QuorSDKData.h"

namespace {

using QuorSDK::LoginStat;
using QuorSDK::QuorSDKData;
using QuorSDK::SdkBridge;

// Tests compare this text whole, so the reply must reach the game unchanged. The update fields
// stand in another order than ShowUpdate's arguments, and the flags are strings.
constexpr const char* kInitReply =
    R"({"errCode":0,"appFlyer":{"tAppFlyerKey":"af-dev-key-7d2e","tAppFlyerId":"id1"},)"
    R"("bugReportUrl":"http://127.0.0.1:9/bug","tUpdateUrl":"http://127.0.0.1:9/store",)"
    R"("tIsForceUpdate":"1","tIsNeedUpdate":"0","tUpdateTitle":"New","tUpdateDesc":"Better",)"
    R"("tPacketInfo":""})";

class SdkBridgeStartTest : public lumo::test::SdkBridgeFixture {};

TEST_F(SdkBridgeStartTest, AChannelStartAsksForTheAddressThenInitOnceAndReportsToTheGame)
{
  // Clears the address the fixture presets, so the loginUrl check below can pass only if the
  // base-URL reply was stored.
  QuorSDKData::SetLoginUrl("");
  meta["com.facebook.sdk.ApplicationId"] = "4242";
  answerInit = true;
  Answer("Init.php", {{200, kInitReply}});
  StartBridge(2);
  // No frame has been pumped yet: the plugin's Init has to be called within StartBridge.
  ASSERT_EQ(PluginCalls("SDKBridgeActivity.Init"), std::vector<std::string>{"SDKBridgeActivity.Init()"});

  PumpUntilPosts("Init.php", 1);
  EXPECT_EQ(QuorSDKData::loginUrl, server.Url("/sdk/"));
  // The exact list also fixes the order: the raw reply first, then the update, with "1" and "0"
  // read as true and false.
  EXPECT_EQ(callBack.calls, (std::vector<std::string>{
                                "OnInitCallBack " + std::string(kInitReply),
                                "ShowUpdate http://127.0.0.1:9/store|Better|1|0|New",
                            }));
  EXPECT_EQ(PluginCalls("QuorFbSDK.FBInit"), std::vector<std::string>{"QuorFbSDK.FBInit()"});
  EXPECT_EQ(PluginCalls("AppsFlyerLib.setDebugLog"),
            std::vector<std::string>{"AppsFlyerLib.setDebugLog(true)"});
  EXPECT_EQ(PluginCalls("AppsFlyerLib.startTracking").size(), 1u);

  // One start per run: nothing asks again.
  engine.RunFrames(100, 0.1);
  // The 100 frames are ten virtual seconds, enough for three retries at 3 s. One post is already
  // there, so this call only runs its extra frames and lets a stray request arrive.
  PumpUntilPosts("Init.php", 1);
  EXPECT_EQ(Posts("GetSdkBaseUrl.php").size(), 1u);
  EXPECT_EQ(Posts("Init.php").size(), 1u);
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
    // The tracker key from the reply must stay out of the log, like the SDK key.
    EXPECT_EQ(line.find("af-dev-key-7d2e"), std::string::npos) << line;
  }
}

TEST_F(SdkBridgeStartTest, TheAddressIsAskedEveryThreeSecondsUntilItComes)
{
  // A refusal, then a transfer error (not JSON), then the address.
  Answer("GetSdkBaseUrl.php",
         {{200, R"({"errCode":3,"errMsg":"busy"})"}, {500, "oops"}, {200, BaseUrlReply()}});
  SdkBridge& bridge = StartBridge(2);
  // answerInit is false, so the plugin's Init sends nothing back and the test plays the activity's
  // message itself.
  bridge.OnInitCallBack("success");

  // One round for each failed reply; the third reply carries the address. PumpUntilPosts runs at
  // the current virtual time, so only RunFrames moves the timer: 2.9 s is still too early, and the
  // next two frames bring it to 3.1 s.
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    PumpUntilPosts("GetSdkBaseUrl.php", attempt);
    EXPECT_TRUE(bridge.IsInvoking("WaitGetLoginUrl")) << "attempt " << attempt;
    engine.RunFrames(29, 0.1);  // the frame clamp makes long jumps short
    PumpUntilPosts("GetSdkBaseUrl.php", attempt);
    EXPECT_EQ(Posts("GetSdkBaseUrl.php").size(), attempt) << "asked again before 3 s";
    engine.RunFrames(2, 0.1);
  }
  PumpUntilPosts("Init.php", 1);
  EXPECT_EQ(Posts("GetSdkBaseUrl.php").size(), 3u);
  // Once the address is there the timer must be gone, and the ten seconds that follow must bring
  // no fourth request.
  EXPECT_FALSE(bridge.IsInvoking("WaitGetLoginUrl"));
  engine.RunFrames(100, 0.1);
  PumpUntilPosts("Init.php", 1);
  EXPECT_EQ(Posts("GetSdkBaseUrl.php").size(), 3u);
  EXPECT_EQ(Posts("Init.php").size(), 1u);
}

TEST_F(SdkBridgeStartTest, AnInitRefusalStillReportsTheStartAndIsNotRetried)
{
  // One saved guest account. It must turn up in the recent list below although the server refuses
  // the start.
  QuorSDK::QuorPlayerPref::SetAccountInfo(
      R"([{"accountName":"GUEST9","pwd":"0000","timestamp":0,"isBind":false,"accountId":"9","time":"1/2/26",)"
      R"("isFacebookLogin":false}])");
  const std::string refusal = R"({"errCode":5,"errMsg":"closed for maintenance"})";
  Answer("Init.php", {{200, refusal}});
  SdkBridge& bridge = StartBridge(2);
  bridge.OnInitCallBack("success");
  PumpUntilPosts("Init.php", 1);

  // The refusal has no update fields, so ShowUpdate still comes, with empty texts and both flags
  // off.
  EXPECT_EQ(callBack.calls, (std::vector<std::string>{"OnInitCallBack " + refusal, "ShowUpdate ||0|0|"}));
  EXPECT_TRUE(QuorSDKData::Instance().bugReportUrl.empty());
  EXPECT_EQ(QuorSDKData::Instance().mRecentAccountInfoList.size(), 1u);
  engine.RunFrames(100, 0.1);
  PumpUntilPosts("Init.php", 1);
  // Unlike the address request, a refused Init is not repeated within ten seconds.
  EXPECT_EQ(Posts("Init.php").size(), 1u);
  EXPECT_EQ(Posts("GetSdkBaseUrl.php").size(), 1u);
}

// One channel login result and what must follow. With `confirms` set the server is asked and the
// game gets its reply; otherwise nothing is posted and `toGame` is checked instead. `session`
// matters only for confirmed cases.
struct LoginCase {
  const char* name;
  int chanel;
  std::string info;
  // The game's answer at once (empty: none, the server is asked instead).
  std::string toGame;
  bool confirms;
  std::string session;  // the tSession sent, "<absent>" when none
  bool isLogin;
  // Checked twice in confirmed cases: as the tChannelId sent and as the value kept in the SDK
  // data.
  std::string chanelUserId;
  std::string subChannelId;
};

TEST_F(SdkBridgeStartTest, AChannelLoginResultIsCheckedAndConfirmedWithTheServer)
{
  // The rows cover states 0 (success), 1 (failed), 2 (session check) and an unknown 7, which gets
  // neither a post nor an answer. Ids and states may be numbers or strings: 45 is kept as "45".
  // Channels 2 and 3 take platformId as the sub-channel, while channel 1 leaves it at "0".
  const std::vector<LoginCase> cases = {
      {"empty", 2, "", R"({ "errCode":1,"errMsg":"sdk login error : result is empty"})", false, "", false, "",
       "0"},
      {"failed", 2, R"({"loginstate":1,"userId":"u1"})", R"({ "errCode":1,"errMsg":"sdk login error : "})",
       false, "", false, "", "0"},
      {"session check", 2, R"({"loginstate":2,"userId":"u2","session":"chan-sess-81f3"})", "", true,
       "chan-sess-81f3", false, "u2", "0"},
      {"success on channel 2", 2, R"({"loginstate":0,"userId":"u3","session":"x","platformId":"77"})", "",
       true, "<absent>", true, "u3", "77"},
      {"success on channel 3, numbers", 3, R"({"loginstate":"0","userId":45,"platformId":12})", "", true,
       "<absent>", true, "45", "12"},
      {"success on channel 1", 1, R"({"loginstate":0,"userId":"u4","platformId":"77"})", "", true, "<absent>",
       true, "u4", "0"},
      {"unknown state", 2, R"({"loginstate":7,"userId":"u5"})", "", false, "", false, "", "0"},
  };
  const std::string serverReply =
      R"({"errCode":0,"tAccountId":"5001","tIsBind":"0","session":"sdk-sess-77aa"})";
  Answer("Login.php", {{200, serverReply}});
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSdkData();
    callBack.calls.clear();
    SdkBridge& bridge = StartBridge(2);
    // StartBridge has put `meta` back, so the case's channel is set here. Each bridge starts on
    // channel 2, and the case's own channel applies from the login result on.
    meta["QuorSdkChanel"] = std::to_string(c.chanel);
    // Posts pile up over the cases, so each one counts from where the last ended.
    const std::size_t before = Posts("Login.php").size();

    bridge.OnLoginCallBack(c.info);
    if (c.confirms) {
      PumpUntilPosts("Login.php", before + 1);
      ASSERT_EQ(Posts("Login.php").size(), before + 1);
      // A copy is needed: Posts returns a temporary vector that is gone at the end of this
      // statement.
      const Fields sent = Posts("Login.php").back().fields;
      EXPECT_EQ(FieldValue(sent, "tChannelId"), c.chanelUserId);
      EXPECT_EQ(FieldValue(sent, "tSession"), c.session);
      EXPECT_EQ(FieldValue(sent, "tLoginType"), "1");
      EXPECT_EQ(FieldValue(sent, "tPwd"), "<absent>");
      EXPECT_EQ(callBack.calls, std::vector<std::string>{"OnLoginCallBack " + serverReply});
      EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, "5001");
    } else {
      // One frame gives a wrongly sent request or a late answer a chance to appear before the
      // checks.
      engine.Step();
      EXPECT_EQ(Posts("Login.php").size(), before);
      EXPECT_EQ(callBack.calls, c.toGame.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"OnLoginCallBack " + c.toGame});
    }
    // A session check stays not logged in even after the server has confirmed it; only state 0
    // sets the flag.
    EXPECT_EQ(bridge.IsLogin(), c.isLogin);
    EXPECT_EQ(QuorSDKData::Instance().chanelUserId, c.chanelUserId);
    EXPECT_EQ(QuorSDKData::Instance().subChannelId, c.subChannelId);
    // The login state belongs to the bridge, so it is destroyed and a frame run before the next
    // case starts one.
    engine::Destroy(&bridge.gameObject());
    engine.Step();
  }
  // Neither the channel's session nor the server's may appear in the log.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("chan-sess-81f3"), std::string::npos) << line;
    EXPECT_EQ(line.find("sdk-sess-77aa"), std::string::npos) << line;
  }
}

TEST_F(SdkBridgeStartTest, AResultThatDoesNotParseReachesTheGameAsValidJson)
{
  SdkBridge& bridge = StartBridge(2);
  // Three ways to fail: a state that is not a number, text that is not JSON, and bytes that are
  // not UTF-8.
  bridge.OnLoginCallBack(R"({"loginstate":"x","userId":"u"})");
  bridge.OnLoginCallBack("not \"json\"");
  bridge.OnLoginCallBack("\xff\xfe not UTF-8");
  ASSERT_EQ(callBack.calls.size(), 3u);
  for (const std::string& call : callBack.calls) {
    const std::string text = call.substr(std::string("OnLoginCallBack ").size());
    // With exceptions off a parse error gives a discarded value, which is not an object, so bad
    // text fails the assertion instead of throwing. The parser also rejects invalid UTF-8, so the
    // third input must not be copied into the answer as it came.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << text;
    EXPECT_EQ(parsed["errCode"], 1);
    EXPECT_NE(parsed["errMsg"].get<std::string>().find("exception :"), std::string::npos) << text;
  }
  // Searched in the raw text, where the quotes of the input must appear escaped.
  EXPECT_NE(callBack.calls[1].find(R"(sdk login error : not \"json\"exception :)"), std::string::npos);
  EXPECT_EQ(bridge.State(), LoginStat::Filed);
  EXPECT_TRUE(Posts("Login.php").empty());
}

TEST_F(SdkBridgeStartTest, ASecondSuccessOfTheSameUserConfirmsAgainAndStaysLoggedIn)
{
  SdkBridge& bridge = StartBridge(2);
  meta["QuorSdkChanel"] = "2";
  const std::string success = R"({"loginstate":0,"userId":"u3","platformId":"77"})";
  bridge.OnLoginCallBack(success);
  PumpUntilPosts("Login.php", 1);
  ASSERT_EQ(Posts("Login.php").size(), 1u);
  // A marker: if the second success took the channel data again, platformId would turn this back
  // into "77".
  QuorSDKData::Instance().subChannelId = "changed since";
  bridge.OnLoginCallBack(success);
  PumpUntilPosts("Login.php", 2);
  ASSERT_EQ(Posts("Login.php").size(), 2u);
  EXPECT_TRUE(bridge.IsLogin());
  EXPECT_EQ(FieldValue(Posts("Login.php")[1].fields, "tSession"), "<absent>");
  EXPECT_EQ(FieldValue(Posts("Login.php")[1].fields, "tChannelId"), "u3");
  // The repeat stops before the channel data is taken again.
  EXPECT_EQ(QuorSDKData::Instance().subChannelId, "changed since");
  // The repeat leaves the stored login text equal to the result that was sent.
  EXPECT_EQ(bridge.LastLoginInfo(), success);
}

TEST_F(SdkBridgeStartTest, TheServersLoginReplyKeepsTheAccountOnlyWhenItSucceeds)
{
  SdkBridge& bridge = StartBridge(2);
  // A value to lose: a refused reply must leave it alone. The refusal's errCode is the string "4"
  // and the acceptance's the number 0, so both forms are covered.
  QuorSDKData::Instance().mQuorAccountId = "before";
  const std::string refused = R"({"errCode":"4","errMsg":"wrong"})";
  bridge.OnQuorSDKLoginCallBack(refused);
  EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, "before");
  EXPECT_TRUE(QuorSDKData::Instance().quorSdkSession.empty());
  const std::string accepted = R"({"errCode":0,"tAccountId":"6002","session":"s-123456"})";
  bridge.OnQuorSDKLoginCallBack(accepted);
  EXPECT_EQ(QuorSDKData::Instance().mQuorAccountId, "6002");
  EXPECT_EQ(SdkBridge::QuorAccountID(), "6002");
  // An outside channel's login passes only through here: the game login needs its session.
  EXPECT_EQ(QuorSDKData::Instance().quorSdkSession, "s-123456");
  // The game receives both replies word for word; only the stored account depends on success.
  EXPECT_EQ(callBack.calls,
            (std::vector<std::string>{"OnLoginCallBack " + refused, "OnLoginCallBack " + accepted}));
}

TEST_F(SdkBridgeStartTest, PluginMessagesReachTheirReceivers)
{
  SdkBridge& bridge = StartBridge(2);
  // Logs in first, so that the logout message has a state and a login text to clear.
  bridge.OnLoginCallBack(R"({"loginstate":0,"userId":"u3"})");
  engine::SendMessage("SdkBridge", "OnLogoutCallBack", "bye");
  engine::SendMessage("SdkBridge", "DebugerTest", "hello from the plugin");
  // Has no effect the test looks for, but it still needs a receiver: otherwise the log would hold
  // the "has no receiver" line checked below.
  engine::SendMessage("SdkBridge", "OnCommonCallBack", "ignored");
  engine.Step();
  EXPECT_FALSE(bridge.IsLogin());
  EXPECT_TRUE(bridge.LastLoginInfo().empty());
  EXPECT_EQ(callBack.calls.back(), "OnLogoutCallBack bye");
  EXPECT_TRUE(log.Contains("hello from the plugin"));
  EXPECT_FALSE(log.Contains("has no receiver"));
}

TEST_F(SdkBridgeStartTest, LogoutGoesToTheChannelOrAnswersAtOnceForTheAccountWindow)
{
  SdkBridge& bridge = StartBridge(2);
  meta["QuorSdkChanel"] = "2";
  bridge.Logout();
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.Logout"), std::vector<std::string>{"SDKBridgeActivity.Logout()"});
  // On an outside channel the game is not told yet; that waits for the channel's own message.
  EXPECT_TRUE(callBack.calls.empty());

  // The own channel; the newest history entry is a Facebook login.
  meta["QuorSdkChanel"] = "";
  meta["com.facebook.sdk.ApplicationId"] = "4242";
  QuorSDK::FBSdkBridge::Instance()->FBInit();
  // The last flag marks the entry as a Facebook login, which is why the logout below must also
  // reach the Facebook wrapper.
  QuorSDKData::Instance().mRecentAccountInfoList = {QuorSDK::AccountInfo("8", "fb8", "0000", true, true)};
  bridge.Logout();
  // Still the one call from the first half: the own channel does not go through the activity and
  // answers the game at once.
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.Logout").size(), 1u);
  EXPECT_EQ(PluginCalls("QuorFbSDK.FBLogout"), std::vector<std::string>{"QuorFbSDK.FBLogout()"});
  EXPECT_EQ(callBack.calls, std::vector<std::string>{"OnLogoutCallBack "});
}

TEST_F(SdkBridgeStartTest, ExitQuitsOnlyOnTheChannelsSuccess)
{
  SdkBridge& bridge = StartBridge(2);
  bridge.Exit();  // the own channel, no window made: the game is told
  EXPECT_EQ(callBack.calls, std::vector<std::string>{"OnExitCallBack "});
  // From here on an outside channel is set, so Exit goes to the plugin instead of the game.
  meta["QuorSdkChanel"] = "3";
  bridge.Exit();
  EXPECT_EQ(PluginCalls("SDKBridgeActivity.Exit"), std::vector<std::string>{"SDKBridgeActivity.Exit()"});
  bridge.OnExitCallBack("cancel");
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_EQ(callBack.calls.back(), "OnExitCallBack cancel");
  bridge.OnExitCallBack("success");
  EXPECT_TRUE(engine.QuitRequested());
  // The two calls are the own channel's exit and "cancel"; success quits without a further call to
  // the game.
  EXPECT_EQ(callBack.calls.size(), 2u);
}

}  // namespace
