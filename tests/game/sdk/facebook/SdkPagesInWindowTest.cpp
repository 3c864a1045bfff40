/*
 * Opens and closes two pages of the account window and checks the click mask after each step. The
 * mask handed to SdkBridge::Init receives the show and hide calls, and the probe reduces them to
 * one flag. Since the pages can be open together, the mask may fall only when the last of them
 * closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "game/sdk/core/IQuorSDKClickMask.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/facebook/QuorFBManager.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "support/GameFixture.h"

namespace {

using QuorSDK::QuorAccountManager;
using QuorSDK::QuorSDKData;

// Keeps just the latest state, so repeated calls in one direction change nothing.
struct MaskProbe : QuorSDK::IQuorSDKClickMask {
  void ShowClickMask() override { shown = true; }
  void HideClickMask() override { shown = false; }
  bool shown = false;
};

// The pay chooser and the Facebook page inside the account window built from its real
// template: the click mask goes up with a page and comes down with the last layer.
class SdkPagesInWindowTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  SdkPagesInWindowTest()
  {
    // The data folder is added first so that the window's template can be found when the window is
    // built.
    engine::Resources::AddFolder(lumo::test::SourceDir() / "data");
    QuorSDKData::ResetInstance();
    QuorSDK::SdkBridge::Instance()->Init(nullptr, true, QuorSDK::SDKLanguageEnum::English, &mask);
    window = QuorAccountManager::Instance();
    Frames(1);
  }
  ~SdkPagesInWindowTest() override
  {
    QuorSDKData::ResetInstance();
    QuorSDK::QuorMutiLanguage::Reset();
  }

  void Tap(const std::string& path)
  {
    window->gameObject().FindChild(path)->GetComponent<engine::Button>()->Click();
  }

  MaskProbe mask;
  QuorAccountManager* window = nullptr;
};

TEST_F(SdkPagesInWindowTest, EachPageHoldsTheMaskUntilItsCloseButton)
{
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->quorFBManager);
  ASSERT_TRUE(window->quorMutiPayManager);
  // Takes the login layer away, so that a mask seen later comes from the pages under test.
  window->HideLogin();
  ASSERT_FALSE(mask.shown);

  window->ShowFBShare();
  EXPECT_TRUE(window->quorFBManager->IsShown());
  EXPECT_TRUE(mask.shown);
  EXPECT_FALSE(window->IsCanQuit());
  Tap("quorFBManager/fbCloseBtn");
  EXPECT_FALSE(window->quorFBManager->IsShown());
  EXPECT_FALSE(mask.shown) << "a closed page must not leave the game masked";

  window->ShowQuorMutiPay(1, 1, "u", "n", "s", "1", "cb", "");
  EXPECT_TRUE(window->quorMutiPayManager->IsShown());
  EXPECT_TRUE(mask.shown);
  // With the Facebook page still open, closing the chooser keeps the mask.
  window->ShowFBShare();
  // The chooser's own root object is the button here, not a child of it.
  Tap("quorMutiPayManager");
  EXPECT_FALSE(window->quorMutiPayManager->IsShown());
  EXPECT_TRUE(mask.shown);
  // The chooser is already closed, so this was the last layer.
  window->HideFBShare();
  EXPECT_FALSE(mask.shown);
}

}  // namespace
