/*
 * Runs whole publishing commands the way the command line does and checks the exit status, the
 * questions asked and the text on the two output streams. A request goes in with a scripted
 * prompt, and the effect is then read from the share. The last test feeds typed answers to the
 * real terminal prompt.
 */
#include "tools/publisher/PublishFrontEnd.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ShareFixture.h"

namespace publisher::test {

namespace {

// Unlike a fixture that publishes first, this one starts with an empty share, so each test decides
// what is built and whether a base exists.
class PublishFrontEndTest : public ShareFixture {
protected:
  PublishRequest Request(PublishRequest::Command command) const
  {
    PublishRequest request;
    request.command = command;
    request.share = share_.Path();
    request.baseVersion = "1.9.0";
    request.newVersion = "1.9.1";
    return request;
  }

  // Runs the front end with a prompt that records the question and gives `answer`.
  int Run(const PublishRequest& request, bool answer)
  {
    // Output and questions of an earlier run are dropped, so that the checks after a call see that
    // call alone.
    out_.str("");
    err_.str("");
    questions_.clear();
    return PublishFrontEnd::Run(
        request,
        [this, answer](const std::string& question) {
          questions_.push_back(question);
          return answer;
        },
        out_, err_);
  }

  std::ostringstream out_;
  std::ostringstream err_;
  std::vector<std::string> questions_;
};

TEST_F(PublishFrontEndTest, NewVersionAsksAndRunsOnlyWhenConfirmed)
{
  Bundle("a", "a");
  // The scripted answer is no, so a finished run also shows that the prompt was not consulted.
  ASSERT_EQ(Run(Request(PublishRequest::Command::Base), false), PublishFrontEnd::kDone);
  EXPECT_TRUE(questions_.empty()) << "a fresh base folder needs no confirmation";

  // Declining has its own exit status, apart from failure, and leaves no folder for the new
  // version behind.
  EXPECT_EQ(Run(Request(PublishRequest::Command::New), false), PublishFrontEnd::kDeclined);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(questions_[0].find("最新版本：1.9.1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Folder(kNew)));

  // Without this change the update would be empty; with it exactly one bundle is copied and
  // counted.
  Bundle("a", "changed");
  EXPECT_EQ(Run(Request(PublishRequest::Command::New), true), PublishFrontEnd::kDone);
  EXPECT_EQ(List(Folder(kNew) / "Update").Size(), 1u);
  EXPECT_NE(out_.str().find("1 bundles copied"), std::string::npos) << out_.str();
}

TEST_F(PublishFrontEndTest, YesSkipsThePromptForAnExistingBase)
{
  Bundle("a", "a");
  Run(Request(PublishRequest::Command::Base), false);
  Bundle("b", "b");
  PublishRequest request = Request(PublishRequest::Command::Base);
  // The prompt would again say no, so only the yes flag can let this run overwrite the base.
  // Bundle b in the package list shows that the base was really laid out anew.
  request.yes = true;
  EXPECT_EQ(Run(request, false), PublishFrontEnd::kDone);
  EXPECT_TRUE(questions_.empty());
  EXPECT_NE(List(Package(kBase) / "Version").Find("b"), nullptr);
}

TEST_F(PublishFrontEndTest, FailuresAndErrorLinesGiveTheirExitStatus)
{
  // Nothing has been built yet, so the run stops at the build folder.
  EXPECT_EQ(Run(Request(PublishRequest::Command::Base), true), PublishFrontEnd::kFailed);
  EXPECT_NE(err_.str().find("build folder"), std::string::npos) << err_.str();

  Bundle("a", "a");
  // A new version on a base that was never laid out is refused before anything is written.
  EXPECT_EQ(Run(Request(PublishRequest::Command::New), true), PublishFrontEnd::kFailed);
  EXPECT_NE(err_.str().find("never published"), std::string::npos) << err_.str();
  EXPECT_TRUE(questions_.empty());
  EXPECT_FALSE(std::filesystem::exists(Folder(kNew)));

  // From here on the base exists, and the damage done to it is of a kind the run can survive: it
  // completes but returns kFinishedWithErrors, where the refusals above return kFailed.
  Run(Request(PublishRequest::Command::Base), true);
  std::filesystem::remove(Package(kBase) / "a.assetpk");
  std::filesystem::remove(Package(kBase) / "Version");
  // The package copy is gone and so is the package list: the bundle is copied as changed, and
  // the missing list was reported as an error line.
  EXPECT_EQ(Run(Request(PublishRequest::Command::New), true), PublishFrontEnd::kFinishedWithErrors);
}

TEST(TerminalPromptTest, OnlyYesConfirms)
{
  // Case and surrounding blanks do not matter. An empty line, the end of input and an unknown word
  // all count as no, so nothing is confirmed by accident.
  const std::pair<const char*, bool> cases[] = {
      {"y\n", true}, {"YES\n", true}, {" yes \n", true}, {"n\n", false}, {"\n", false}, {"", false}, {"maybe\n", false},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(PublishFrontEnd::TerminalPrompt(in, out)("overwrite?"), expected);
    EXPECT_NE(out.str().find("overwrite?"), std::string::npos);
  }
}

}  // namespace

}  // namespace publisher::test
