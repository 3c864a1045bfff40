#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "game/sdk/core/SDKLog.h"

namespace {

using QuorSDK::SDKLog;

TEST(SDKLogTest, SecretValuesAreMaskedInFormsAndJson)
{
  struct Case {
    const char* line;
    const char* masked;
  };
  const Case cases[] = {
      {"u?tChannelId=kim&tPwd=a b c&tLoginType=1", "u?tChannelId=kim&tPwd=******&tLoginType=1"},
      {"tSrcPwd=old&tNowPwd=new", "tSrcPwd=******&tNowPwd=******"},
      {"tKey=abc&n=1", "tKey=******&n=1"},
      {R"({"errCode":0,"session":"s-1","tAccountId":"9"})", R"({"errCode":0,"session":"******","tAccountId":"9"})"},
      {R"({"appFlyer":{"tAppFlyerKey":"af-1","tAppFlyerId":"id"}})",
       R"({"appFlyer":{"tAppFlyerKey":"******","tAppFlyerId":"id"}})"},
      {R"({"tKey":12345})", R"({"tKey":"******"})"},
      {R"({"tAllFacebookId":{"id":"7","token":"a}b"},"n":1})", R"({"tAllFacebookId":"******","n":1})"},
      {"tKeyboard=1&mytPwd=2", "tKeyboard=1&mytPwd=2"},
      {"\"session\"", "\"session\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SDKLog::Mask(c.line), c.masked) << c.line;
  }
}

TEST(SDKLogTest, WritesOnlyWhileTheSwitchIsOn)
{
  engine::LogCapture capture;
  SDKLog::isLog = false;
  SDKLog::Log("quiet line");
  SDKLog::LogError("quiet error");
  SDKLog::isLog = true;
  SDKLog::LogError("loud error tPwd=x1");
  EXPECT_FALSE(capture.Contains("quiet"));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0], "loud error tPwd=******");
}

}  // namespace
