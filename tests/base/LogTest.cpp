/*
 * Checks how log lines are masked and delivered. Log::Mask is tried directly on form and JSON
 * text, where the field name decides what is hidden. The other tests write through a LogChannel,
 * which also hides the secrets it was told by AddSecret, and read the result back from a
 * LogCapture attached to that channel.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/LogCapture.h"
#include "base/LogChannel.h"

namespace {

using base::Log;

TEST(LogTest, SecretFieldValuesAreMaskedInFormsAndJson)
{
  struct Case {
    const char* line;
    const char* masked;
  };
  // A masked JSON value becomes a quoted string even if it was a number or an object, so
  // {"tKey":12345} turns into {"tKey":"******"} and the line still reads as JSON.
  const Case cases[] = {
      {"accountId=7&session=abc123&count=1", "accountId=7&session=******&count=1"},
      {"name=a&pwd=hunter22", "name=a&pwd=******"},
      // A form value may hold blanks: it runs to the next pair.
      {"u?tChannelId=kim&tPwd=a b c&tLoginType=1", "u?tChannelId=kim&tPwd=******&tLoginType=1"},
      {"tSrcPwd=old&tNowPwd=new", "tSrcPwd=******&tNowPwd=******"},
      {"tKey=abc&n=1", "tKey=******&n=1"},
      // Nor does it run past the end of its line.
      {"pwd=a b\r\nsession=s\nn=1", "pwd=******\r\nsession=******\nn=1"},
      {R"({"accessToken":"tok-9","id":3})", R"({"accessToken":"******","id":3})"},
      {R"({"session" : "s\"x", "ok":1})", R"({"session" : "******", "ok":1})"},
      {R"({"errCode":0,"session":"s-1","tAccountId":"9"})", R"({"errCode":0,"session":"******","tAccountId":"9"})"},
      {R"({"appFlyer":{"tAppFlyerKey":"af-1","tAppFlyerId":"id"}})",
       R"({"appFlyer":{"tAppFlyerKey":"******","tAppFlyerId":"id"}})"},
      // Numbers and whole objects are values too; brackets inside their strings do not end them.
      {R"({"tKey":12345})", R"({"tKey":"******"})"},
      {R"({"tAllFacebookId":{"id":"7","token":"a}b"},"n":1})", R"({"tAllFacebookId":"******","n":1})"},
      // Only whole words are field names, and a name without a value is left alone.
      {"sessionCount=3 and pwdless", "sessionCount=3 and pwdless"},
      {"tKeyboard=1&mytPwd=2", "tKeyboard=1&mytPwd=2"},
      {"\"session\"", "\"session\""},
      {"pwd=", "pwd=******"},
      {R"({"token":)", R"({"token":)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Log::Mask(c.line), c.masked) << c.line;
    // A line may pass through the mask more than once, so the mask's own output must come back
    // unchanged.
    EXPECT_EQ(Log::Mask(c.masked), c.masked) << "masking twice changes nothing: " << c.masked;
  }
}

TEST(LogTest, EveryLineIsRedactedBeforeAnyoneSeesIt)
{
  base::LogChannel channel;
  channel.AddSecret("learnt-secret");
  channel.AddSecret("learnt-secret-longer");  // masked whole, not leaving its tail
  channel.AddSecret("abc");  // too short to mask without mangling ordinary text
  base::LogCapture capture(channel);
  // Replacing the shorter secret first would turn "learnt-secret-longer" into "******-longer" and
  // give away its tail.
  channel.Write(base::LogLevel::Error, "with learnt-secret-longer and learnt-secret, abc");
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0], "with ****** and ******, abc");
}

TEST(LogTest, ChannelsKeepTheirLinesAndSecretsApart)
{
  base::LogChannel other("other: ");
  other.AddSecret("only-the-other-knows");
  // Made without a channel, this capture receives what Log::Info writes.
  base::LogCapture process;
  base::LogCapture otherLines(other);
  other.Write(base::LogLevel::Info, "from the other channel");
  // The text is a secret of the other channel, so here it must arrive unmasked, and the other
  // capture must not see it.
  Log::Info("only-the-other-knows");
  EXPECT_EQ(otherLines.Lines(), std::vector<std::string>{"from the other channel"});
  EXPECT_EQ(process.Lines(), std::vector<std::string>{"only-the-other-knows"});
}

TEST(LogTest, LinesFromManyThreadsAreCapturedWhole)
{
  base::LogChannel channel;
  base::LogCapture capture(channel);
  channel.AddSecret("kept-secret");
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    writers.emplace_back([&channel, t] {
      for (int i = 0; i < kLines; ++i) {
        channel.Write(base::LogLevel::Info, "writer " + std::to_string(t) + " line " + std::to_string(i) + " kept-secret");
      }
    });
  }
  // All writers are joined before the capture is read, so the count is final: 4 threads of 200
  // lines make 800.
  for (std::thread& writer : writers) {
    writer.join();
  }
  ASSERT_EQ(capture.Lines().size(), static_cast<std::size_t>(kThreads * kLines));
  for (const std::string& line : capture.Lines()) {
    // A line torn or mixed with another would lack its start or its masked end.
    EXPECT_TRUE(line.starts_with("writer ") && line.ends_with(" ******")) << line;
  }
}

TEST(LogTest, ACaptureOutlivesAReset)
{
  base::LogChannel channel;
  {
    // This capture is destroyed after the Reset, so its teardown meets a channel that has already
    // been reset. The capture made afterwards must still receive lines.
    base::LogCapture capture(channel);
    channel.Reset();
  }
  base::LogCapture after(channel);
  channel.Write(base::LogLevel::Info, "still captured");
  EXPECT_TRUE(after.Contains("still captured"));
}

}  // namespace
