// The SDK core on its own channel, with the account window built from its real template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Text.h"
#include "engine/io/Resources.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/core/SdkBridgeFixture.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/sdk/window/QuorWindowTips.h"

namespace {

using QuorSDK::QuorAccountManager;
using QuorSDK::QuorSDKData;
using QuorSDK::SdkBridge;

// Channel 1 is served by the SDK's own account window, so these tests look at the window's state
// where the plugin tests look at recorded calls. The window pointer is only borrowed, and it stays
// null until StartOwnChannel has run.
class SdkBridgeWindowTest : public lumo::test::SdkBridgeFixture {
protected:
  // The data folder has to be known before a test starts the bridge, because the window's template
  // is loaded from there.
  SdkBridgeWindowTest() { engine::Resources::AddFolder(lumo::test::SourceDir() / "data"); }

  // The own channel's start: the window is made and answers the start itself.
  SdkBridge& StartOwnChannel()
  {
    SdkBridge& bridge = StartBridge(1);
    // Existing is asked only after the start, which is what makes the window. It can give null, so
    // each test asserts the pointer before using it.
    window = QuorAccountManager::Existing();
    return bridge;
  }

  QuorAccountManager* window = nullptr;
};

TEST_F(SdkBridgeWindowTest, TheOwnChannelStartsThroughTheWindowAndShowsTheServersRefusal)
{
  // With the login address emptied, the start has to ask GetSdkBaseUrl.php first. The first answer
  // refuses and the second accepts, which takes the test through one retry.
  QuorSDKData::SetLoginUrl("");
  Answer("GetSdkBaseUrl.php",
         {{200, R"({"errCode":2,"errMsg":"The server is resting"})"}, {200, BaseUrlReply()}});
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PluginCalls("SDKBridgeActivity.Init").empty());

  PumpUntilPosts("GetSdkBaseUrl.php", 1);
  ASSERT_TRUE(window->errorTips);
  EXPECT_EQ(window->errorTips->text, "The server is resting");
  EXPECT_TRUE(bridge.IsInvoking("WaitGetLoginUrl"));
  // 31 frames of 0.1 seconds make 3.1 seconds, enough for the waiting retry to come due. Init.php
  // is posted only once the address is known.
  engine.RunFrames(31, 0.1);
  PumpUntilPosts("Init.php", 1);
  ASSERT_EQ(callBack.calls.size(), 2u);
  EXPECT_EQ(callBack.calls[0], R"(OnInitCallBack {"errCode":0})");
}

TEST_F(SdkBridgeWindowTest, AnInitRefusalIsShownInTheWindow)
{
  Answer("Init.php", {{200, R"({"errCode":5,"errMsg":"Closed for the night"})"}});
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  PumpUntilPosts("Init.php", 1);
  ASSERT_TRUE(window->errorTips);
  EXPECT_EQ(window->errorTips->text, "Closed for the night");
  // A refused Init.php is final for this start. It shows its message as a refused base address
  // does, but no retry may be waiting.
  EXPECT_FALSE(bridge.IsInvoking("WaitGetLoginUrl"));
}

TEST_F(SdkBridgeWindowTest, LoginOpensTheWindowAndTheMask)
{
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  bridge.Login();
  EXPECT_TRUE(PluginCalls("SDKBridgeActivity.Login").empty());
  EXPECT_TRUE(window->IsRootShown());
  EXPECT_GE(mask.shown, 1);
}

TEST_F(SdkBridgeWindowTest, ExitWhileTheTipsDialogIsShownClosesItInstead)
{
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->windowsTips);
  int ensured = 0;
  int quit = 0;
  // The two counters tell the dialog's answers apart: the first action confirms, the second
  // declines.
  window->windowsTips->Show(
      "Bind your guest account?", [&] { ++ensured; }, [&] { ++quit; });
  ASSERT_FALSE(window->IsCanQuit());

  // The back button counts as declining, so only the second action runs. The dialog takes up the
  // whole request, and the game is not asked until Exit is called again.
  bridge.Exit();
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(ensured, 0);
  EXPECT_FALSE(window->windowsTips->IsShown());
  EXPECT_TRUE(callBack.calls.empty());
  EXPECT_FALSE(engine.QuitRequested());

  // Nothing open any more: the game is asked.
  ASSERT_TRUE(window->IsCanQuit());
  bridge.Exit();
  EXPECT_EQ(callBack.calls, std::vector<std::string>{"OnExitCallBack "});
}

TEST_F(SdkBridgeWindowTest, ExitWhileTheWindowIsOpenClosesItAndTakesTheClickMaskAway)
{
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  bridge.Login();
  ASSERT_TRUE(window->IsRootShown());
  // The start and the login may already have hidden the mask, so the test checks for growth and
  // not for a fixed count.
  const int hiddenBefore = mask.hidden;

  bridge.Exit();
  EXPECT_FALSE(window->IsRootShown());
  EXPECT_GT(mask.hidden, hiddenBefore) << "the login screen under the window takes taps again";
  EXPECT_TRUE(callBack.calls.empty()) << "closing the window is all the back button did";
  EXPECT_FALSE(engine.QuitRequested());
}

TEST_F(SdkBridgeWindowTest, PayRefusalsGoToThePayTipsAndTheTwoWalletRuleToTheChooser)
{
  SdkBridge& bridge = StartOwnChannel();
  ASSERT_NE(window, nullptr);
  bridge.OnQuorPayReqCallBack(R"({"errCode":3,"errMsg":"Sold out"})");
  ASSERT_TRUE(window->errorTipsPayCall);
  EXPECT_EQ(window->errorTipsPayCall->text, "Sold out");
  EXPECT_TRUE(PluginCalls("SDKBridgeActivity.Pay").empty());

  QuorSDK::SDKConfig::Instance().paySDKChanelEnum = QuorSDK::PaySDKChanelEnum::AliPayAndWeChat;
  bridge.Pay(301, 1, "u7", "Kim", "s1", "12", "cb", "");
  ASSERT_TRUE(window->quorMutiPayManager);
  EXPECT_TRUE(window->quorMutiPayManager->IsShown());
  engine.Step();
  // Only PayReq.php is looked at, because the own channel's start may post to other pages.
  EXPECT_TRUE(Posts("PayReq.php").empty());
}

}  // namespace
