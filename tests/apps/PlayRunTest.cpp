// `lumo play` as a player runs it from a terminal: the end of a script or of a pipe ends the
// run with status 0 once its commands are done, the terminal shows what the player sees and
// not the log (unless asked for), and the log is in client.log all the same. No server runs:
// the client keeps asking a loopback port where nothing listens.
#include <gtest/gtest.h>

#include <string>

#include "ToolRun.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::Outcome;
using lumo::test::RunTool;
using lumo::test::TempDir;

class PlayRunTest : public ::testing::Test {
protected:
  std::vector<std::string> Play(std::vector<std::string> more = {}) const
  {
    std::vector<std::string> words = {LUMO, "play", "--text", "--server", "http://127.0.0.1:1", "--data",
                                      data_.Path().string(), "--assets", std::string(LUMO_BINARY_DIR) + "/assets"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }

  TempDir data_;
  TempDir input_;
};

TEST_F(PlayRunTest, AScriptWithoutQuitAndAPipeEndTheRunWithStatusZero)
{
  lumo::test::WriteFile(input_ / "script", "frames 20\nhelp\n");
  const Outcome script = RunTool(Play({"--script", (input_ / "script").string()}));
  EXPECT_EQ(script.status, 0) << script.output;
  EXPECT_NE(script.output.find("  quit "), std::string::npos) << "help ran: " << script.output;

  const Outcome pipe = RunTool(Play(), (input_ / "script").string());
  EXPECT_EQ(pipe.status, 0) << pipe.output;
  EXPECT_NE(pipe.output.find("  quit "), std::string::npos) << pipe.output;
}

TEST_F(PlayRunTest, TheLogStaysOffTheTerminalUnlessAskedFor)
{
  // Long enough for the base-URL service to fail a few times: each failure is an error line.
  lumo::test::WriteFile(input_ / "script", "wait 1\n");
  const Outcome quiet = RunTool(Play({"--script", (input_ / "script").string()}));
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_NE(quiet.output.find("panels:"), std::string::npos) << quiet.output;
  EXPECT_EQ(quiet.output.find("[error]"), std::string::npos) << quiet.output;
  EXPECT_NE(lumo::test::ReadFile(data_ / "client.log").find("GetBaseUrl.php"), std::string::npos)
      << "the log still goes to client.log";

  for (const std::string option : {"--verbose", "--set=sdk.debug=true"}) {
    SCOPED_TRACE(option);
    const Outcome verbose = RunTool(Play({option, "--script", (input_ / "script").string()}));
    EXPECT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("[error]"), std::string::npos) << verbose.output;
  }
}

}  // namespace
