// The Facebook bridge: which calls reach the plugin's wrapper, and the share and invite
// reports from the wrapper's answer through the SDK server back to the game.
#include "game/sdk/bridge/FBSdkBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/bridge/Plugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/io/Resources.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/core/SdkBridgeFixture.h"
#include "game/sdk/facebook/QuorFBData.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/sdk/window/QuorWindowTips.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace {

using engine::bridge::DesktopPlugin;
using QuorSDK::FBSdkBridge;
using QuorSDK::QuorSDKData;

// Installs a fresh plugin for each combination of app id and channel, then compares the complete
// list of wrapper calls, so a call that should have been held back fails the test as surely as one
// that is absent.
class FBSdkBridgeGateTest : public ::testing::Test, protected lumo::test::GameFixture {
protected:
  // The desktop plugin with this manifest: `appId` ("" for none) and the SDK channel.
  void Install(const std::string& appId, int chanel)
  {
    // Builds the manifest as JSON by hand, and the closing brace is added at the Parse call.
    // Channel 1 with app id 4242 gives {"meta.QuorSdkChanel": "1",
    // "meta.com.facebook.sdk.ApplicationId": "4242"}. The id is not escaped, so it must not
    // contain quotes.
    std::string settings = R"({"meta.QuorSdkChanel": ")" + std::to_string(chanel) + "\"";
    // For an empty id the key is left out altogether and not written with an empty value.
    if (!appId.empty()) {
      settings += R"(, "meta.com.facebook.sdk.ApplicationId": ")" + appId + "\"";
    }
    DesktopPlugin::Install(engine::BuildSettings::Parse(settings + "}"), engine::Services::GetFolders());
  }
  // The wrapper calls since the plugin was installed, as "method(args)".
  static std::vector<std::string> WrapperCalls()
  {
    std::vector<std::string> found;
    for (const DesktopPlugin::CallRecord& call : DesktopPlugin::Calls()) {
      // The plugin records calls to other classes too; only those made to the wrapper count here.
      if (call.className == FBSdkBridge::kWrapperClass) {
        std::string text = call.method + "(";
        for (std::size_t i = 0; i < call.args.size(); ++i) {
          // The arguments are already in their recorded form, with texts in quotes, so they only
          // need joining.
          text += (i == 0 ? "" : ", ") + call.args[i];
        }
        found.push_back(text + ")");
      }
    }
    return found;
  }
  // Calls every gated operation once. The order matters, because the expected lists are compared
  // element by element. FBInit is left to the caller, since whether it ran is part of each case.
  static void CallAll(FBSdkBridge& facebook)
  {
    facebook.FBLogin();
    facebook.FBShare("http://127.0.0.1/share", "look");
    facebook.FBGameRequest("come and play");
    facebook.FBLogout();
    facebook.FBLogPurchases(0.99f, "USD");
    facebook.FBLogLogin("5001", "u7");
    facebook.FBLogLevelUp(10);
    facebook.FBLogger("visit", "{}");
  }
};

// Two rules meet here. Most calls need both an app id and an earlier FBInit, while on channel 3
// sharing and game requests go through without either of them.
TEST_F(FBSdkBridgeGateTest, OnlyAStartedFacebookReachesTheWrapperSaveShareAndRequestOnChannel3)
{
  const std::vector<std::string> shareAndRequest = {R"(FBShare("http://127.0.0.1/share", "look"))",
                                                    R"(FBGameRequest("come and play"))"};
  // FBInit comes first because the loop calls it before the others.
  const std::vector<std::string> everything = {"FBInit()",
                                               "FBLogin()",
                                               shareAndRequest[0],
                                               shareAndRequest[1],
                                               "FBLogout()",
                                               R"(FBLogPurchases(0.99, "USD"))",
                                               R"(FBLogLogin("5001", "u7"))",
                                               "FBLogLevelUp(10)",
                                               R"(FBLogger("visit", "{}"))"};
  const struct {
    const char* what;
    const char* appId;
    int chanel;
    bool init;
    std::vector<std::string> expected;
  } cases[] = {
      {"no app id, channel 1", "", 1, true, {}},
      {"no app id, channel 3", "", 3, true, shareAndRequest},
      {"no app id, channel 3, not started", "", 3, false, shareAndRequest},
      {"before FBInit, channel 1", "4242", 1, false, {}},
      {"before FBInit, channel 3", "4242", 3, false, shareAndRequest},
      {"started with an app id", "4242", 1, true, everything},
  };
  for (const auto& c : cases) {
    Install(c.appId, c.chanel);
    FBSdkBridge* facebook = FBSdkBridge::Instance();
    ASSERT_NE(facebook, nullptr);
    // The bridge object outlives a case, so its flag is reset. Otherwise the start made in the
    // second case would carry over into the third, which tests a bridge that was not started.
    facebook->isInit = false;
    // Whether Facebook is in use follows from the app id alone in these cases; the channel and the
    // start do not change it.
    EXPECT_EQ(facebook->IsUseFacebook(), std::string(c.appId) != "") << c.what;
    if (c.init) {
      facebook->FBInit();
      // The flag is set even without an app id, when no FBInit reaches the wrapper. It does not
      // show on its own that Facebook can be used, so the gate has to look at the app id too.
      EXPECT_TRUE(facebook->isInit) << "started even when the wrapper is not: " << c.what;
    }
    CallAll(*facebook);
    EXPECT_EQ(WrapperCalls(), c.expected) << c.what;
  }
}

// Messages are addressed by object name and method name. Both are therefore part of the contract
// with the sender, and renaming a receiver would lose its message without a compile error.
TEST_F(FBSdkBridgeGateTest, TheBridgeLivesOnTheSdkObjectAndAnswersItsMessages)
{
  FBSdkBridge* facebook = FBSdkBridge::Instance();
  EXPECT_EQ(facebook, FBSdkBridge::Instance());
  EXPECT_EQ(facebook->gameObject().Name(), FBSdkBridge::kHostObject);
  const engine::MethodTable& methods = facebook->Methods();
  for (const char* receiver : {"FBLoginSuccessCallBack", "FBShareSuccessCallBack", "FBGameRequestCallBack"}) {
    EXPECT_NE(methods.FindWithText(receiver), nullptr) << receiver;
  }
}

// The share and invite reports against the SDK server stand-in, with the account window
// from its real template for the reward notice.
class FBSdkBridgeReportTest : public lumo::test::SdkBridgeFixture {
protected:
  // Leaves the SDK started, a user logged in and two rewards waiting, so each test begins at the
  // report itself.
  FBSdkBridgeReportTest()
  {
    engine::Resources::AddFolder(lumo::test::SourceDir() / "data");
    StartBridge(1);
    // The start must be over before the data below is filled in and the callbacks are cleared, or
    // its own callback could turn up among those a test checks.
    PumpUntil([&] { return !callBack.calls.empty(); }, "the SDK's start");
    FBSdkBridge::Instance();
    QuorSDKData& data = QuorSDKData::Instance();
    data.mQuorAccountId = "5001";
    data.gameUserId = "u7";
    data.serverId = "s1";
    // One share reward and one invite reward wait.
    data.mQuorFBData.tIsNeedShow = 1;
    // A 0 marks a reward not yet taken, here and in the last field of the invite entry below. The
    // tipsNum reported to the game counts these, so a reply that marks the share as taken brings
    // it down to 1.
    data.mQuorFBData.fbShowData.tIsGetReward = 0;
    data.mQuorFBData.fbInviteDataList = {QuorSDK::FBInviteData{"a", "t", "d", 0}};
    // Drops the callbacks of the start, so the tests can compare the whole list.
    callBack.calls.clear();
  }

  // Overrides the package name that the plugin answers. The handler keeps its own copy of the name
  // because it runs after this function has returned.
  void UsePackage(const std::string& packageName)
  {
    engine::bridge::Plugin::Current().AddStatic(kActivity, "GetPackageName", {},
                                                [packageName](const std::vector<engine::bridge::Value>&) {
                                                  return engine::bridge::Value(packageName);
                                                });
  }
  // Looks only for a window that already exists. No window, or a window without its tips part,
  // counts as no notice.
  bool NoticeShown() const
  {
    QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
    return window != nullptr && window->windowsTips && window->windowsTips->IsShown();
  }
};

// Follows one share all the way: the wrapper's answer makes the bridge post to the server, and the
// reply updates the stored data, shows the notice and tells the game.
TEST_F(FBSdkBridgeReportTest, AShareIsReportedAndTheRewardNoticeShownOnce)
{
  // Set before the share, so the reply is ready when the post arrives. The server sends some
  // numbers as texts: "3" must be stored as the number 3.
  Answer("FBShare.php",
         {{200, R"({"errCode":0,"tIsGetReward":1,"tShareNum":"3","isNeedRemindReward":"1"})"}});
  meta["QuorSdkChanel"] = "3";  // shares without the wrapper's start
  FBSdkBridge::Instance()->FBShare("http://127.0.0.1/share", "");
  PumpUntilPosts("FBShare.php", 1);

  const Fields fields = Posts("FBShare.php").at(0).fields;
  EXPECT_EQ(FieldValue(fields, "tAccountId"), "5001");
  EXPECT_EQ(FieldValue(fields, "tUserId"), "u7");
  const QuorSDKData& data = QuorSDKData::Instance();
  EXPECT_EQ(data.mQuorFBData.fbShowData.tShareNum, 3);
  EXPECT_FALSE(data.isNeedTipsGetReward) << "the notice is shown once";
  EXPECT_TRUE(data.isShowFbReward);
  EXPECT_TRUE(NoticeShown());
  // The share reward is now taken and the invite reward still waits, hence tipsNum 1.
  EXPECT_EQ(callBack.calls,
            std::vector<std::string>{R"(OnFBShareInfoChangedCallBack {"isNeedShow":1,"tipsNum":1})"});
}

TEST_F(FBSdkBridgeReportTest, SomePackagesNeverShowTheShareNoticeButDoShowTheInviteNotice)
{
  UsePackage("com.tessel.kvandroid");
  Answer("FBShare.php",
         {{200, R"({"errCode":0,"tIsGetReward":1,"tShareNum":"1","isNeedRemindReward":"1"})"}});
  // Enters at the receiver, as the wrapper's own message would, so neither the app id nor the
  // channel plays a part.
  engine::SendMessage("SdkBridge", "FBShareSuccessCallBack", "success");
  PumpUntilPosts("FBShare.php", 1);
  EXPECT_FALSE(NoticeShown());
  EXPECT_FALSE(QuorSDKData::Instance().isNeedTipsGetReward) << "cleared even when not shown";

  // The spelling "invate" belongs to the keys the reply is read by. Both entries are marked as
  // taken, so together with the share reported above nothing is left waiting and the second
  // callback carries tipsNum 0.
  Answer("FBInvite.php",
         {{200, R"({"errCode":0,"isNeedRemindReward":"1","fbInviteData":{"invateNum":"2",)"
                R"("tMaxInvateNum":"5","invateData":{"a":{"tTitle":"t","tDesc":"d","isGetReward":1},)"
                R"("b":{"tTitle":"t2","tDesc":"d2","isGetReward":1}}}})"}});
  engine::SendMessage("SdkBridge", "FBGameRequestCallBack", R"(["f1","f2"])");
  PumpUntilPosts("FBInvite.php", 1);
  // The friend list goes to the server as the text it arrived in.
  EXPECT_EQ(FieldValue(Posts("FBInvite.php").at(0).fields, "tInviteFriend"), R"(["f1","f2"])");
  const QuorSDKData& data = QuorSDKData::Instance();
  EXPECT_EQ(data.mQuorFBData.inviteNum, 2);
  ASSERT_EQ(data.mQuorFBData.fbInviteDataList.size(), 2u);
  EXPECT_TRUE(NoticeShown());
  EXPECT_FALSE(data.isNeedTipsGetReward);
  EXPECT_EQ(callBack.calls,
            (std::vector<std::string>{R"(OnFBShareInfoChangedCallBack {"isNeedShow":1,"tipsNum":1})",
                                      R"(OnFBShareInfoChangedCallBack {"isNeedShow":1,"tipsNum":0})"}));
}

// The id in the wrapper's answer becomes the tChannelId of an ordinary login post, with tLoginType
// 3 marking its kind.
TEST_F(FBSdkBridgeReportTest, TheWrappersLoginAnswerGoesToTheAccountWindow)
{
  engine::SendMessage("SdkBridge", "FBLoginSuccessCallBack", R"({"id":"fb-5","name":"Pat"})");
  PumpUntilPosts("Login.php", 1);
  const Fields fields = Posts("Login.php").at(0).fields;
  EXPECT_EQ(FieldValue(fields, "tLoginType"), "3");
  EXPECT_EQ(FieldValue(fields, "tChannelId"), "fb-5");
}

TEST_F(FBSdkBridgeReportTest, AReplyThatDoesNotReadStopsTheReportWithAnError)
{
  // The first reply is not JSON at all. The second is valid and reports no error but lacks the
  // invite count. Either way the game must get no callback.
  for (const char* reply : {"not json", R"({"errCode":0,"fbInviteData":{"tMaxInvateNum":"5"}})"}) {
    callBack.calls.clear();
    FBSdkBridge::Instance()->OnFBGameRequestToServerCallBack(reply);
    EXPECT_TRUE(callBack.calls.empty()) << reply;
    EXPECT_TRUE(log.Contains("FBInvite reply not used")) << reply;
  }
  // The fixture put one entry in the list, so finding it empty shows that the list is cleared
  // before the count is read.
  EXPECT_TRUE(QuorSDKData::Instance().mQuorFBData.fbInviteDataList.empty())
      << "a reply without the invite count still empties the list";
}

}  // namespace
