// Where the front end's commands come from and how the run ends with them, and the texts it
// announces: a script or a pipe ends the run once its last command is done; a tip is printed
// each time it is shown anew.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/LiveText.h"
#include "engine/ui/UILabel.h"
#include "game/play/TextFrontEnd.h"
#include "support/EngineFixture.h"
#include "support/OutputFile.h"

namespace {

struct TextFrontEndInputTest : ::testing::Test, lumo::test::EngineFixture {
  TextFrontEndInputTest()
  {
    engine.AddFramePump([this] { front.AfterFrame(); });
  }
  ~TextFrontEndInputTest() override
  {
    for (const int descriptor : pipe_) {
      if (descriptor >= 0) {
        close(descriptor);
      }
    }
  }

  std::string Printed() const { return out.All(); }

  // A pipe whose reading end feeds the front end; `text` is written, then the writing end is
  // closed when `end` is true.
  void Pipe(const std::string& text, bool end)
  {
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(write(pipe_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    if (end) {
      close(pipe_[1]);
      pipe_[1] = -1;
    }
    front.FollowInput(pipe_[0]);
  }

  lumo::test::OutputFile out;
  TextFrontEnd front{engine, out.Get()};
  int pipe_[2] = {-1, -1};
};

TEST_F(TextFrontEndInputTest, AScriptWithoutQuitEndsTheRunOnceItsCommandsAreDone)
{
  front.AddScriptLines({"frames 3", "wait 1"});
  front.EndOfInput();
  engine.Run(1000);
  EXPECT_TRUE(engine.QuitRequested()) << "the frame limit ended the run, not the script";
  // Three frames, then a second of engine time at the loop's frame rate: the wait ran whole.
  EXPECT_GE(engine.Frame().realTime, 1.0);
  EXPECT_LT(engine.Frame().frameCount, 200u);
  EXPECT_FALSE(front.ExitCode()) << "status 0";
}

TEST_F(TextFrontEndInputTest, TheEndOfAPipeEndsTheRunOnceItsCommandsAreDone)
{
  // The last line has no line feed: it is a command all the same.
  Pipe("frames 2\nhelp\nwait 0.5", true);
  engine.Run(1000);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_GE(engine.Frame().realTime, 0.5) << "the last line ran";
  EXPECT_FALSE(front.ExitCode());
  const std::string printed = Printed();
  EXPECT_NE(printed.find("  until PANEL [SECONDS]"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  quit "), std::string::npos) << printed;
}

TEST_F(TextFrontEndInputTest, AnOpenPipeKeepsTheRunGoing)
{
  Pipe("frames 2\n", false);
  engine.Run(100);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_EQ(engine.Frame().frameCount, 100u);
}

TEST_F(TextFrontEndInputTest, UnknownCommandsPointAtHelp)
{
  front.Run("jump");
  EXPECT_EQ(Printed(), "unknown command: jump (help lists the commands)\n");
}

TEST_F(TextFrontEndInputTest, ALiveTextIsAnnouncedEachTimeItIsShownAnew)
{
  engine::GameObject& tip = *engine::GameObject::Create("Tip");
  auto& label = *tip.AddComponent<engine::UILabel>();
  auto& live = *tip.AddComponent<engine::LiveText>();
  live.channel = "tip";
  label.text = "first";
  Frames(1);
  Frames(1);
  label.text = "second\nline";
  Frames(1);
  tip.SetActive(false);
  Frames(1);
  tip.SetActive(true);
  Frames(1);
  live.Repeat();
  Frames(1);
  label.text = "";
  Frames(1);
  EXPECT_EQ(Printed(), "panels:\ntip: first\ntip: second line\ntip: second line\ntip: second line\n");
}

}  // namespace
