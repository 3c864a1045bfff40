/*
 * Tests the logo screen's panel: the offer of an update, the player's two answers and the progress
 * label. Offers come through SDKManager and show requests through a static method, so both can
 * arrive before a panel exists and must be picked up once it is made. Pages that were opened are
 * read back from a record in SdkBridge. This record and the SDK data are static, so the fixture
 * clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameControl.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/SDKManager.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/store/QuorSDKData.h"
#include "support/GameFixture.h"

namespace {

// A loopback address, so a request to this page would not leave the machine.
constexpr const char* kStorePage = "http://127.0.0.1:9/store/lumo";

struct LogoPanelTest : ::testing::Test, lumo::test::GameFixture {
  LogoPanelTest()
  {
    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
    QuorSDK::QuorSDKData::ResetInstance();
    QuorSDK::SdkBridge::ClearOpenedUrls();
  }
  ~LogoPanelTest() override
  {
    QuorSDK::QuorSDKData::ResetInstance();
    QuorSDK::SdkBridge::ClearOpenedUrls();
  }

  // The panel as the logo screen's gate makes it, from the package's layout.
  static LogoPanel& CreatePanel()
  {
    // The data folder added by the fixture must hold this layout. The layout brings the LogoPanel
    // component with it, so instance() is read only after Instantiate.
    auto layout = engine::Resources::LoadTemplate("layouts/LogoPanel");
    layout->Instantiate();
    return *LogoPanel::instance();
  }
  static std::string Text(const LogoPanel& panel, const char* path)
  {
    return panel.gameObject().FindChild(path)->GetComponent<engine::UILabel>()->text;
  }
  static bool Shown(const LogoPanel& panel, const char* path)
  {
    return panel.gameObject().FindChild(path)->activeSelf();
  }
  // The SDK's start answer offering a package update, as SdkBridge hands it on.
  static void OfferUpdate(bool force, const std::string& page = kStorePage)
  {
    // A forced offer hides the QuitUpdate button, and an empty page leaves GoUpdate with nothing
    // to open but a hint to show.
    QuorSDK::QuorSDKData::Instance().tUpdateUrl = page;
    SDKManager::instance()->ShowUpdate(page, "Pets can travel by train now", force, true, "New version 2.0.0");
  }
};

TEST_F(LogoPanelTest, TheStartUpShowsThePanelAndTheOfferWhetherOrNotThePanelExistsYet)
{
  for (const bool createdFirst : {true, false}) {
    SCOPED_TRACE(createdFirst ? "the panel made first" : "the panel made after the requests");
    // The requests are static and outlive the first pass's panel. Without the reset the second
    // pass would begin with an offer already waiting and prove nothing about its own.
    LogoPanel::ResetRequests();
    LogoPanel* panel = createdFirst ? &CreatePanel() : nullptr;
    LogoPanel::Show();
    OfferUpdate(false);
    if (panel == nullptr) {
      panel = &CreatePanel();
    }
    EXPECT_TRUE(panel->IsShow());
    EXPECT_TRUE(Shown(*panel, "NeedDown"));
    EXPECT_EQ(Text(*panel, "NeedDown/Title"), "New version 2.0.0");
    EXPECT_EQ(Text(*panel, "NeedDown/Desc"), "Pets can travel by train now");
    EXPECT_TRUE(Shown(*panel, "NeedDown/QuitUpdate"));
    EXPECT_FALSE(Logo::isCheckUpdate) << "the player answers the offer";
    // The old panel has to be gone before the next pass, which is meant to send its requests while
    // no panel exists.
    engine::Destroy(&panel->gameObject());
    Frames(1);
  }
}

TEST_F(LogoPanelTest, GoUpdateOpensTheUpdatePageThroughTheSdkAndSaysWhatComesNext)
{
  LogoPanel& panel = CreatePanel();
  OfferUpdate(true);
  EXPECT_FALSE(Shown(panel, "NeedDown/QuitUpdate")) << "a forced update has no way past it";
  panel.GoUpdate();
  ASSERT_EQ(QuorSDK::SdkBridge::OpenedUrls().size(), 1u);
  EXPECT_EQ(QuorSDK::SdkBridge::OpenedUrls()[0], kStorePage);
  EXPECT_TRUE(log.Contains("OpenUrl"));
  EXPECT_EQ(Text(panel, "NeedDown/Hint"), LogoPanel::kUpdateOpenedHint);
  EXPECT_TRUE(panel.IsShow());
}

TEST_F(LogoPanelTest, AnOfferWithoutAPageTellsThePlayerWhereToUpdateAndOpensNothing)
{
  LogoPanel& panel = CreatePanel();
  OfferUpdate(false, "");
  panel.GoUpdate();
  EXPECT_TRUE(QuorSDK::SdkBridge::OpenedUrls().empty());
  EXPECT_EQ(Text(panel, "NeedDown/Hint"), LogoPanel::kNoUpdatePageHint);
  // Turning the offer down hides it and sets isCheckUpdate, the flag that stays false while an
  // offer waits for an answer.
  panel.QuitUpdate();
  EXPECT_FALSE(Shown(panel, "NeedDown"));
  EXPECT_TRUE(Logo::isCheckUpdate);
}

TEST_F(LogoPanelTest, TheProgressLabelShowsTheShareOfADownloadStage)
{
  LogoPanel& panel = CreatePanel();
  LogoPanel::Show();
  struct Case {
    int state;
    float now;
    float max;
    const char* shown;
  };
  // In state 2, 524288 of 2097152 is a quarter, shown as 25%. State 3 shows no text although 100
  // of 200 would make a half. State 6 has a maximum of 0 and must read 0%, not the result of a
  // division by zero.
  for (const Case c : {Case{2, 512 * 1024, 2048 * 1024, "25%"}, Case{4, 3000, 3000, "100%"},
                       Case{3, 100, 200, ""}, Case{6, 0, 0, "0%"}}) {
    // The state is set before the amounts because the label depends on both.
    panel.nowState = c.state;
    panel.SetPrograss(c.now, c.max);
    Frames(1);
    EXPECT_EQ(Text(panel, "Progress"), c.shown) << "state " << c.state;
  }
}

}  // namespace
