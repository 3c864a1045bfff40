/*
 * Checks that the log switch silences both plain and error lines, and that a line let through has
 * the value after tPwd= masked.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/LogCapture.h"
#include "game/sdk/core/SDKLog.h"

namespace {

using QuorSDK::SDKLog;

TEST(SDKLogTest, WritesOnlyWhileTheSwitchIsOn)
{
  base::LogCapture capture;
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
