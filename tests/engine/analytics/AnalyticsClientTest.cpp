/*
 * Drives an AnalyticsClient against a temporary file and reads the file back as one JSON object
 * per line. The fixture supplies the clock through a callback, so tests advance time by changing
 * now_ and can expect exact timestamps and durations. Log state is shared with the client: secrets
 * registered with base::Log must be masked in the file, and LogCapture observes what the client
 * reports. The tests also cover the process-wide current client, which has to be put back to null
 * after use.
 */
#include "engine/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "engine/core/EngineError.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;

class AnalyticsClientTest : public ::testing::Test {
protected:
  // Secrets and other log settings are global, so without this reset a secret added by one test
  // would also be masked in later ones.
  void TearDown() override { base::Log::Reset(); }

  AnalyticsClient MakeClient()
  {
    // The callback captures the fixture and reads now_ at each call, so changing now_ affects a
    // client that already exists. The client must not outlive the fixture.
    return AnalyticsClient(File(), [this] { return std::chrono::milliseconds(now_); });
  }
  std::filesystem::path File() const { return dir_ / "data/analytics.jsonl"; }

  // Every line of the file, each parsed as one JSON object.
  std::vector<nlohmann::json> Lines() const
  {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(File()));
    for (std::string line; std::getline(in, line);) {
      // parse throws on a line that is not valid JSON, so a half-written or merged line fails the
      // test here.
      lines.push_back(nlohmann::json::parse(line));
      EXPECT_TRUE(lines.back().is_object()) << line;
    }
    return lines;
  }

  TempDir dir_;
  std::int64_t now_ = 1'700'000'000'000;
};

TEST_F(AnalyticsClientTest, EveryCallAppendsOneJsonLine)
{
  {
    AnalyticsClient client = MakeClient();
    client.Start("0123456789abcdef0123456789abcdef", "1_Android", false);
    client.OnEvent("appStart");
    client.OnEvent("purchase", {{"item", "7"}, {"price", "0.99"}});
    client.OnEventBegin("FetchServerList");
    now_ += 1250;
    client.OnEventEnd("FetchServerList");
    client.ReportError("42", "handler failed");
    client.UploadNow();
    client.SetAppVersion("1.9.3");
    client.OnLogin("42");
    client.OnLogout();
    client.OnKillProcess();
  }
  const std::vector<nlohmann::json> lines = Lines();
  std::vector<std::string> types;
  for (const auto& line : lines) {
    types.push_back(line.at("type"));
  }
  EXPECT_EQ(types, (std::vector<std::string>{"start", "event", "event", "eventBegin", "eventEnd", "error",
                                             "upload", "appVersion", "login", "logout", "processEnd"}));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0].at("appId"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(lines[0].at("channel"), "1_Android");
  EXPECT_EQ(lines[0].at("time"), 1'700'000'000'000);
  EXPECT_EQ(lines[2].at("attrs"), (nlohmann::json{{"item", "7"}, {"price", "0.99"}}));
  EXPECT_EQ(lines[4].at("elapsedMs"), 1250);
  EXPECT_EQ(lines[4].at("time"), 1'700'000'001'250);
  EXPECT_EQ(lines[5].at("title"), "42");
  // The upload entry reports the lines written before it and does not count itself: start, two
  // events, begin, end and error make 6.
  EXPECT_EQ(lines[6].at("lines"), 6);
  // OnLogout takes no argument, so the client has to remember the account given to OnLogin.
  EXPECT_EQ(lines[9].at("account"), "42");
}

TEST_F(AnalyticsClientTest, AppendsToWhatEarlierRunsWrote)
{
  // Each temporary client is destroyed at the end of its statement, which gives two separate open
  // and close cycles on the same file. The second must append, not truncate.
  MakeClient().OnEvent("first run");
  MakeClient().OnEvent("second run");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].at("name"), "second run");
}

TEST_F(AnalyticsClientTest, KnownSecretsNeverReachTheFile)
{
  base::Log::AddSecret("session-5f3a9c");
  {
    AnalyticsClient client = MakeClient();
    // The secret is placed in an attribute value, inside JSON text that gets escaped again, and in
    // an attribute key. The calls after it cover an error's text and the account, so masking has
    // to reach every one of these fields.
    client.OnEvent("loginSuccess",
                   {{"reply", "{\"session\":\"session-5f3a9c\"}"}, {"session-5f3a9c", "x"}});
    client.ReportError("login", "bad session session-5f3a9c");
    client.OnLogin("session-5f3a9c");
  }
  const std::string text = ReadFile(File());
  EXPECT_EQ(text.find("session-5f3a9c"), std::string::npos) << text;
  EXPECT_NE(text.find(base::Log::kMask), std::string::npos);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(AnalyticsClientTest, TextThatIsNotUtf8StillGivesAJsonLine)
{
  // The byte 0xFF is never valid in UTF-8, and 0xC3 lacks its second byte. nlohmann's dump throws
  // on such text by default, so the client has to handle it for the line to be written.
  MakeClient().OnEvent("bad\xff", {{"k", "\xc3"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].at("name").is_string());
}

TEST_F(AnalyticsClientTest, TimingRestartsAtEachBeginAndAnEndWithoutBeginIsDropped)
{
  {
    AnalyticsClient client = MakeClient();
    client.OnEventBegin("Download");
    now_ += 500;
    // A second begin replaces the first start time: the end comes 200 ms after it, so the result
    // is 200 and not 700. Both begins still write a line, which with the end makes three.
    client.OnEventBegin("Download");
    now_ += 200;
    client.OnEventEnd("Download");
    // Capturing starts after the matched end, so the two log lines are those of the ends without a
    // begin: one already consumed, one never begun.
    base::LogCapture log;
    client.OnEventEnd("Download");
    client.OnEventEnd("neverBegun");
    EXPECT_EQ(log.Lines().size(), 2u);
  }
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].at("elapsedMs"), 200);
}

TEST_F(AnalyticsClientTest, DebugModeMirrorsLinesToTheLog)
{
  AnalyticsClient client = MakeClient();
  base::LogCapture log;
  client.OnEvent("quiet");
  client.Start("app", "channel", true);
  client.OnEvent("loud");
  EXPECT_FALSE(log.Contains("quiet"));
  // The quotes are part of the search, so it is the JSON form of the line that must reach the log.
  EXPECT_TRUE(log.Contains("\"loud\""));
}

TEST_F(AnalyticsClientTest, CurrentIsADisabledClientUntilOneIsSet)
{
  AnalyticsClient::Current().OnEvent("nowhere");
  AnalyticsClient::SetCurrent(std::make_unique<AnalyticsClient>(File()));
  AnalyticsClient::Current().OnEvent("somewhere");
  EXPECT_EQ(AnalyticsClient::Current().File(), File());
  // Setting null brings the disabled client back and releases the file. The current client is
  // static, so leaving it set would let later tests write to a deleted folder.
  AnalyticsClient::SetCurrent(nullptr);
  AnalyticsClient::Current().OnEvent("nowhere again");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("name"), "somewhere");
}

TEST_F(AnalyticsClientTest, UnopenableFileThrows)
{
  // Creates a directory at the file's own path, so opening it for writing must fail.
  std::filesystem::create_directories(File());
  EXPECT_THROW(MakeClient(), EngineError);
}

}  // namespace
}  // namespace engine
