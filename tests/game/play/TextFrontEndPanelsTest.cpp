// The front end's taps on the login panel from the package's layouts, under the wait panel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/core/GameText.h"
#include "game/play/TextFrontEnd.h"
#include "game/net/ConnectPanel.h"
#include "game/ui/dialogs/HeadTipsPanel.h"
#include "game/startup/login/LoginWorld.h"
#include "support/OutputFile.h"

namespace {

// The login world with its login panel open, and a front end whose output can be read command by
// command.
struct TextFrontEndPanelsTest : ::testing::Test, lumo::test::LoginWorld {
  TextFrontEndPanelsTest() { Panel().ButtonOpen(); }

  // What the front end printed for one command.
  std::string Command(const std::string& line)
  {
    // The mark limits the result to what this one command printed, so earlier output cannot
    // satisfy or spoil a comparison.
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
  // The covered tap must have no effect besides its message, so the register form stays closed.
  EXPECT_FALSE(Shown("Register"));
  EXPECT_EQ(Command("type LUN kim"), "type: LUN is covered by ConnectPanel\n");

  ConnectPanel::instance()->ButtonClose();
  EXPECT_EQ(Command("tap OpenRegister"), "");
  EXPECT_TRUE(Shown("Register"));
  // RUN can be typed into now because the tap before it has opened the register form.
  EXPECT_EQ(Command("type RUN kim"), "");
}

}  // namespace

namespace {

TEST_F(TextFrontEndPanelsTest, PauseAndResumeSendTheApplicationToTheBackgroundAndBack)
{
  EXPECT_EQ(Command("pause"), "");
  EXPECT_TRUE(engine.IsPaused());
  // While paused, the pointer and typing commands are turned away before they reach a widget. The
  // same tap works again after resume.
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

namespace {

// What the front end printed after `frames` frames, from `from` on.
std::string PrintedAfterFrames(TextFrontEndPanelsTest& test, int frames)
{
  // AfterFrame is called by hand after each frame, since that is where the front end announces
  // panels and tips. With frames at 0 nothing runs and the result is empty.
  const long before = test.out.Mark();
  for (int frame = 0; frame < frames; ++frame) {
    test.Frames(1);
    test.front.AfterFrame();
  }
  return test.out.Since(before);
}

TEST_F(TextFrontEndPanelsTest, TheRegisterFormsChecksAreTipsThePlayerSees)
{
  struct Case {
    const char* name;
    const char* password;
    const char* again;
    const char* tip;  // the language row's id: this world has no language table
  };
  // Each row trips a different check: the repeated password differs in its last character, the
  // password is just "abc", or the name has no @ sign.
  const Case cases[] = {
      {"kim@example.com", "abc123", "abc124", "-41131"},
      {"kim@example.com", "abc", "abc", "-41132"},
      {"kim_example", "abc123", "abc123", "-41133"},
  };
  // Prints what the opened world still had to announce, so that it does not mix with the output of
  // the first case.
  PrintedAfterFrames(*this, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    Command("tap OpenRegister");
    Command(std::string("type RUN ") + c.name);
    Command(std::string("type RPW ") + c.password);
    Command(std::string("type RPWS ") + c.again);
    EXPECT_EQ(Command("tap Register/Reg/Confirm"), "");
    const std::string printed = PrintedAfterFrames(*this, 2);
    EXPECT_NE(printed.find(std::string("tip: ") + c.tip + "\n"), std::string::npos) << printed;
    // The form is closed again so that the next round's tap on OpenRegister is not covered by it.
    Command("tap Register/Close");
  }
  // A form refused by its checks sends no request to the server.
  EXPECT_TRUE(PostsTo("/registerStroe").empty());
}

// The "tip:" lines of what was printed.
std::string Tips(const std::string& printed)
{
  // Other announcements, such as the list of panels, can be printed in the same frame. Keeping
  // just the tip lines lets the test compare the whole result exactly.
  std::istringstream lines(printed);
  std::string tips;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("tip: ")) {
      tips += line + "\n";
    }
  }
  return tips;
}

TEST_F(TextFrontEndPanelsTest, AHeadTipIsShownForAWhileAndRepeatedOnlyWhenAsked)
{
  HeadTipsPanel& tips = *HeadTipsPanel::instance();
  PrintedAfterFrames(*this, 1);
  // The second call has the same text while the first tip is still up, so one line is expected
  // from the two calls.
  GameText::ShowHead("first");
  GameText::ShowHead("first");
  EXPECT_EQ(Tips(PrintedAfterFrames(*this, 1)), "tip: first\n") << "a tip that is up is not raised again";
  EXPECT_TRUE(tips.IsShow());
  GameText::ShowHead("first", true);
  EXPECT_EQ(Tips(PrintedAfterFrames(*this, 1)), "tip: first\n") << "same: raised again";
  GameText::ShowHead("second");
  EXPECT_EQ(Tips(PrintedAfterFrames(*this, 1)), "tip: second\n");
  EXPECT_EQ(tips.Shown(), "second");
  // Half a second past the display time hides the tip and empties its text, which is why the same
  // "second" counts as new afterwards.
  Seconds(HeadTipsPanel::kShowSeconds + 0.5);
  EXPECT_FALSE(tips.IsShow());
  EXPECT_EQ(tips.Shown(), "");
  GameText::ShowHead("second");
  EXPECT_EQ(Tips(PrintedAfterFrames(*this, 1)), "tip: second\n") << "hidden since: shown anew";
}

}  // namespace
