// The front end's taps on the login panel from the package's layouts, under the wait panel.
#include <gtest/gtest.h>

#include <string>

#include "game/play/TextFrontEnd.h"
#include "game/net/ConnectPanel.h"
#include "game/startup/login/LoginWorld.h"
#include "support/OutputFile.h"

namespace {

struct TextFrontEndPanelsTest : ::testing::Test, lumo::test::LoginWorld {
  TextFrontEndPanelsTest() { Panel().ButtonOpen(); }

  // What the front end printed for one command.
  std::string Command(const std::string& line)
  {
    const long before = out.Mark();
    front.Run(line);
    return out.Since(before);
  }

  lumo::test::OutputFile out;
  TextFrontEnd front{engine, out.Get()};
};

TEST_F(TextFrontEndPanelsTest, TheWaitPanelTakesTheTapsMeantForThePanelBelow)
{
  ConnectPanel::instance()->ButtonOpen();
  EXPECT_EQ(Command("tap OpenRegister"), "tap: OpenRegister is covered by ConnectPanel\n");
  EXPECT_FALSE(Shown("Register"));
  EXPECT_EQ(Command("type LUN kim"), "type: LUN is covered by ConnectPanel\n");

  ConnectPanel::instance()->ButtonClose();
  EXPECT_EQ(Command("tap OpenRegister"), "");
  EXPECT_TRUE(Shown("Register"));
  EXPECT_EQ(Command("type RUN kim"), "");
}

}  // namespace

namespace {

TEST_F(TextFrontEndPanelsTest, PauseAndResumeSendTheApplicationToTheBackgroundAndBack)
{
  EXPECT_EQ(Command("pause"), "");
  EXPECT_TRUE(engine.IsPaused());
  EXPECT_EQ(Command("tap OpenRegister"), "tap: the application is paused\n");
  EXPECT_EQ(Command("type LUN kim"), "type: the application is paused\n");
  EXPECT_EQ(Command("drag LUN LPW"), "drag: the application is paused\n");
  EXPECT_FALSE(Shown("Register"));
  EXPECT_EQ(Command("resume"), "");
  EXPECT_FALSE(engine.IsPaused());
  EXPECT_EQ(Command("tap OpenRegister"), "");
  EXPECT_TRUE(Shown("Register"));
}

}  // namespace
