/*
 * Plays the SDK's part towards SDKManager: the tests call its callbacks with JSON texts and check
 * what comes out as form posts, texts for the plugin, opened URLs, analytics events and log lines.
 * A good login answer is kept in saveInfo and posted to the game server, whose canned reply fills
 * the login data. Payment and the bug report build on that data, so their tests log in first. Much
 * of the state lives in statics and singletons, so each test puts its values in place before the
 * call it examines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bridge/Plugin.h"
#include "engine/bridge/Value.h"
#include "engine/device/DeviceInfo.h"
#include "game/content/XmlManager.h"
#include "game/core/Config.h"
#include "game/core/GameControl.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetPath.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/startup/Logo.h"
#include "game/startup/SDKManager.h"
#include "game/startup/SDKMaskManager.h"
#include "game/startup/login/LoginWorld.h"

namespace {

constexpr const char* kSdkSession = "sdk-sess-90210";
// The server's reply to a good login. Later tests find its values again: user 4242, the name Ann
// and the 100 diamonds that are reported as the balance.
constexpr const char* kAccepted = R"({"errCode": 0, "userID": "4242",
    "account": {"id": "4242", "name": "Ann", "diamond": "100", "session": "game-sess-31337", "inTravel": "0",
                "babyName": "Bo"}})";

class SDKManagerTest : public ::testing::Test, public lumo::test::LoginWorld {
protected:
  SDKManagerTest() : sdk(*SDKManager::instance())
  {
    QuorSDK::QuorSDKData::Instance().quorSdkSession = kSdkSession;
  }

  // Every text the plugin is handed as extra data.
  std::vector<std::string>& CaptureExtraData()
  {
    engine::bridge::Plugin& plugin = engine::bridge::Plugin::Current();
    plugin.AddInstance(plugin.ActivityClass(), "SetExtraData", {engine::bridge::Value::Kind::String},
                       [this](const std::vector<engine::bridge::Value>& args) {
                         extraData.push_back(args.at(0).AsString());
                         return engine::bridge::Value();
                       });
    return extraData;
  }

  // Takes the whole path: SDK answer, post to the game server, reply. The reply is set up first
  // because the callback starts the request. The server number is not part of the reply and is set
  // by hand, which is where the 3 in the pay order and the bug report comes from.
  void LogIn()
  {
    Reply(NetPath::kLoginPhp, kAccepted);
    sdk.OnLoginCallBack(R"({"errCode": 0, "tAccountId": "777"})");
    ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the game login"));
    NetData::playerData->serverID = 3;
  }

  SDKManager& sdk;
  std::vector<std::string> extraData;
};

TEST_F(SDKManagerTest, AnSdkLoginIsSentToTheGameServerWithItsFieldsInOrder)
{
  Reply(NetPath::kLoginPhp, kAccepted);
  // Here errCode is a text and the account id a number; LogIn has them the other way round. Both
  // forms must pass.
  const std::string answer =
      std::string(R"({"errCode": "0", "tAccountId": 777, "tIsBind": 1, "session": ")") + kSdkSession + "\"}";
  sdk.OnLoginCallBack(answer);
  EXPECT_TRUE(ConnectPanel::instance()->IsShow());
  ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the game login reply"));

  const auto posts = PostsTo(NetPath::kLoginPhp);
  ASSERT_EQ(posts.size(), 1u);
  const std::vector<std::string> names = {
      "platType",  "platId",    "deviceId",   "versionName", "subChannel",  "language",   "session",
      "tKey",      "tLanguageEnum", "tChannel", "tDeviceId", "tVersionId", "tPacketName", "tSystemPlat",
      "tDeviceMode", "tOperatingSystem", "tGraphicsDeviceName"};
  // Compares the whole list, so a field that is missing, added or moved fails.
  EXPECT_EQ(posts[0].Names(), names);
  EXPECT_EQ(posts[0].Value("platType"), std::to_string(QuorSDK::SdkBridge::GetSDKChanel()));
  EXPECT_EQ(posts[0].Value("platId"), "777") << "a number in the SDK's reply is sent as its text";
  EXPECT_EQ(posts[0].Value("deviceId"), engine::DeviceInfo::Current().uniqueIdentifier);
  EXPECT_EQ(posts[0].Value("subChannel"), "0");
  EXPECT_EQ(posts[0].Value("language"), std::to_string(Config::Instance().language()));
  EXPECT_EQ(posts[0].Value("session"), kSdkSession);
  EXPECT_EQ(posts[0].Value("tKey"), kSdkKey);

  // The answer is kept as received, session included, while the log may show neither the session
  // nor the key.
  EXPECT_EQ(sdk.saveInfo, answer);
  EXPECT_EQ(AnalyticsEvents("sdkloginsuccess"), 1);
  EXPECT_TRUE(log.Contains("LoginSuccess:"));
  EXPECT_FALSE(log.Contains(kSdkSession));
  EXPECT_FALSE(log.Contains(kSdkKey));
  EXPECT_EQ(QuorSDK::QuorSDKData::Instance().gameUserId, "4242") << "the role reached the SDK";
}

TEST_F(SDKManagerTest, AnSdkLoginThatIsNoSuccessStopsSilently)
{
  // A failure as a number and as a text, an answer with no errCode at all, a text that is not
  // JSON, and valid JSON that is not an object. A missing errCode must not pass for 0.
  for (const char* answer : {R"({"errCode": 1, "errMsg": "sdk login error : "})", R"({"errCode": "5"})",
                             R"({"tAccountId": "777"})", "not json", "[0]"}) {
    SCOPED_TRACE(answer);
    sdk.OnLoginCallBack(answer);
    EXPECT_FALSE(ConnectPanel::instance()->IsShow());
    EXPECT_EQ(NetWorkManager::instance()->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
    EXPECT_EQ(sdk.saveInfo, "");
  }
  // Run before checking for absence, so that a request started by one of the answers has had time
  // to reach the server.
  Settle();
  EXPECT_TRUE(PostsTo(NetPath::kLoginPhp).empty());
  EXPECT_EQ(AnalyticsEvents("sdkloginsuccess"), 0);
  EXPECT_TRUE(recorder->tips.empty());
}

TEST_F(SDKManagerTest, ShowUpdateRaisesTheUpdateFlagOnlyWhenNoUpdateIsNeeded)
{
  struct Case {
    bool needUpdate;
    bool before;
    bool after;
  };
  // All four combinations. Without a needed update the flag is raised; with one it keeps its
  // value, so a flag already set is not cleared.
  for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                       Case{false, true, true}}) {
    Logo::isCheckUpdate = c.before;
    sdk.ShowUpdate("http://127.0.0.1/update", "desc", false, c.needUpdate, "title");
    EXPECT_EQ(Logo::isCheckUpdate, c.after) << "need " << c.needUpdate << " before " << c.before;
  }
}

TEST_F(SDKManagerTest, TheInitAnswerOpensTheGateAndCopiesTheUpdateOffer)
{
  QuorSDK::QuorSDKData& data = QuorSDK::QuorSDKData::Instance();
  data.tUpdateUrl = "http://127.0.0.1/pkg";
  data.tUpdateDesc = "New pets";
  data.tUpdateTitle = "Update";
  data.tIsForceUpdate = true;
  data.tIsNeedUpdate = true;
  // The answer itself is empty: the offer is read from QuorSDKData, which therefore has to be
  // filled before this call. sdkInitOK is one of the flags Logo's gate waits for.
  sdk.OnInitCallBack("{}");
  EXPECT_TRUE(Logo::sdkInitOK);
  EXPECT_TRUE(SDKManager::isInit);
  EXPECT_EQ(sdk.tUpdateUrl, "http://127.0.0.1/pkg");
  EXPECT_EQ(sdk.tUpdateDesc, "New pets");
  EXPECT_EQ(sdk.tUpdateTitle, "Update");
  EXPECT_TRUE(sdk.tIsForceUpdate);
  EXPECT_TRUE(sdk.tIsNeedUpdate);
}

TEST_F(SDKManagerTest, ChangeNickNameHandsThePluginTypeFirstThenTheName)
{
  CaptureExtraData();
  sdk.ChangeNickName("Bo \"the\" Cat");
  // Compared as text, so the order of the two keys and the escaping of the quotes in the name both
  // count.
  const std::string expected = R"({"type":1,"nickName":"Bo \"the\" Cat"})";
  EXPECT_EQ(extraData, std::vector<std::string>{expected});
  EXPECT_TRUE(log.Contains("data = " + expected));
}

TEST_F(SDKManagerTest, LogOffWhileTheLoginPanelIsUpChangesNothing)
{
  Seconds(2);
  Panel().ButtonOpen();
  ConnectPanel::instance()->ButtonOpen();
  // Added by hand so that there is a handler to lose: the count stays 1 while the panel is open
  // and drops to 0 once LogOff takes effect.
  NetWorkManager::instance()->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, GameUILogin::LoginReceiveHandler());
  sdk.LogOff("");
  EXPECT_TRUE(log.Contains("SDK LogOff true"));
  EXPECT_FALSE(root->nowScene.has_value()) << "no scene change";
  EXPECT_EQ(NetWorkManager::instance()->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u);
  EXPECT_TRUE(ConnectPanel::instance()->IsShow());

  Panel().ButtonClose();
  sdk.LogOff("");
  EXPECT_TRUE(log.Contains("SDK LogOff false"));
  // nowScene holding a value at all is the sign of a scene change; it had none after the first
  // LogOff.
  EXPECT_EQ(root->nowScene, std::optional<std::string>(""));
  EXPECT_EQ(NetWorkManager::instance()->HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
}

TEST_F(SDKManagerTest, PayPrepareRefusesARechargeRowWithoutANumericProductBeforeSending)
{
  // Only row 1 can be bought: row 2 has a letter in its product, row 3 an empty one, and row 9,
  // asked for below, does not exist.
  XmlManager::ParseXml(
      XmlManager::XmlType::RechargeTemplate,
      R"(<r><RechargeTemplate id="1" ProductID="6001"/><RechargeTemplate id="2" ProductID="60x"/>)"
      R"(<RechargeTemplate id="3" ProductID=""/></r>)");
  // Capturing starts before the login, so the empty list checked below also shows that logging in
  // hands the plugin nothing.
  CaptureExtraData();
  LogIn();
  for (const int bid : {2, 3, 9}) {
    EXPECT_THROW(sdk.PayPrepare(bid, 0.99f, "Diamonds", 100), std::runtime_error) << bid;
  }
  // The refusal has to come before every side effect: no order posted, no balance handed to the
  // plugin, no paySDKOpen event.
  Settle();
  EXPECT_TRUE(PostsTo("/sdk/PayReq.php").empty());
  EXPECT_TRUE(extraData.empty());
  EXPECT_EQ(AnalyticsEvents("paySDKOpen"), 0);

  sdk.PayPrepare(1, 0.99f, "Diamonds", 100);
  ASSERT_TRUE(RunUntil([&] { return PostsTo("/sdk/PayReq.php").size() == 1; }, "the pay order"));
  const auto order = PostsTo("/sdk/PayReq.php").front();
  // The product from the recharge row, not the row's id. The user, name and server below come from
  // the login.
  EXPECT_EQ(order.Value("tStageId"), "6001");
  EXPECT_EQ(order.Value("tExtra1"), "1t4242t1");
  EXPECT_EQ(order.Value("tUserId"), "4242");
  EXPECT_EQ(order.Value("tNickName"), "Ann");
  EXPECT_EQ(order.Value("tServerId"), "3");
  EXPECT_EQ(order.Value("tLv"), "1");
  EXPECT_EQ(extraData, std::vector<std::string>{R"({"type":2,"balance":"100"})"});
  EXPECT_EQ(AnalyticsEvents("paySDKOpen"), 1);
}

TEST_F(SDKManagerTest, PaymentReportsCarryPricesAsShortDecimalTexts)
{
  // As a double, 0.99f is 0.9900000095..., and 4.99f is 4.9899997..., so a plain widening would
  // put those digits into the report. A whole price has no decimal point.
  EXPECT_EQ(SDKManager::PriceText(0.99f), "0.99");
  EXPECT_EQ(SDKManager::PriceText(4.99f), "4.99");
  EXPECT_EQ(SDKManager::PriceText(30.0f), "30");
  sdk.PaySuccessLog(2, 4.99f, "USD");
  std::ifstream in(AnalyticsFile());
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    if (line.find("\"paysuccess\"") != std::string::npos) {
      found = line;
    }
  }
  // Both values are expected in quotes: the price and the recharge id are reported as texts, not
  // numbers.
  EXPECT_NE(found.find(R"("price":"4.99")"), std::string::npos) << found;
  EXPECT_NE(found.find(R"("rechargeid":"2")"), std::string::npos) << found;
}

TEST_F(SDKManagerTest, TheBugReportNamesTheLoggedInPlayer)
{
  // Has to come before LogIn, as it needs the state without a player.
  EXPECT_THROW(sdk.BugReport(), std::logic_error) << "nobody logged in yet";
  LogIn();
  // The list of opened URLs is shared, so it is emptied to leave only the one this report opens.
  QuorSDK::SdkBridge::ClearOpenedUrls();
  sdk.BugReport();
  ASSERT_EQ(QuorSDK::SdkBridge::OpenedUrls().size(), 1u);
  const std::string url = QuorSDK::SdkBridge::OpenedUrls().front();
  EXPECT_NE(url.find("tUserId=4242&tServerId=3&tNickName=Ann"), std::string::npos) << url;
}

TEST_F(SDKManagerTest, FacebookInfoKeepsTheFlagAndTheRewardCount)
{
  sdk.OnFBShareInfoChangedCallBack(R"({"isNeedShow": 1, "tipsNum": 3})");
  EXPECT_TRUE(sdk.isNeedShowFb);
  EXPECT_EQ(sdk.fbTipsCount, 3);
  // Numbers above, texts here: the flag and the count are read from either, and the text "0" must
  // mean false rather than merely not empty.
  sdk.OnFBShareInfoChangedCallBack(R"({"isNeedShow": "0", "tipsNum": "0"})");
  EXPECT_FALSE(sdk.isNeedShowFb);
  EXPECT_EQ(sdk.fbTipsCount, 0);
  // A text that cannot be parsed is logged and leaves the flag off.
  sdk.OnFBShareInfoChangedCallBack("broken");
  EXPECT_FALSE(sdk.isNeedShowFb);
  EXPECT_TRUE(log.Contains("not a JSON object"));
}

TEST_F(SDKManagerTest, TheClickMaskFollowsTheSceneComponent)
{
  sdk.ShowClickMask();  // no mask in the scene: nothing happens
  engine::GameObject* mask = engine::GameObject::Create("SDKMask");
  mask->AddComponent<SDKMaskManager>();
  EXPECT_FALSE(mask->activeSelf()) << "the mask waits hidden";
  sdk.ShowClickMask();
  EXPECT_TRUE(mask->activeSelf());
  sdk.HideClickMask();
  EXPECT_FALSE(mask->activeSelf());
  engine::DestroyImmediate(mask);
  EXPECT_EQ(SDKMaskManager::instance.Get(), nullptr);
  // With the mask destroyed and the instance null again, the call must simply return, as it did
  // before there was a mask.
  sdk.ShowClickMask();
}

TEST_F(SDKManagerTest, TheTokenLoginSendsTheTokenMaskedInTheLog)
{
  Reply(NetPath::kValidToken, kAccepted);
  const std::string token = "777:" + std::string(kSdkSession) + "-tok";
  sdk.LoginSuccess(token);
  ASSERT_TRUE(RunUntil([&] { return GameUILogin::loginData != nullptr; }, "the token login reply"));
  const auto posts = PostsTo(NetPath::kValidToken);
  ASSERT_EQ(posts.size(), 1u);
  // The full set of fields in order; the token goes out whole, and only the log must not contain
  // it.
  EXPECT_EQ(posts[0].fields,
            (lumo::test::FormFields{{"accessToken", token},
                                    {"device", engine::DeviceInfo::Current().uniqueIdentifier},
                                    {"check", "Android_12"}}));
  EXPECT_EQ(sdk.saveInfo, token);
  EXPECT_FALSE(log.Contains(token));
}

}  // namespace
