/*
 * Covers the log, which masks learnt secrets and can be switched off, and the formatter for
 * numbered placeholders. EnableLog and the secrets are static, so the first test resets both
 * before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "game/core/Debuger.h"
#include "game/screens/GameYTools.h"
#include "support/GameFixture.h"

namespace {

struct DebugerTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(DebugerTest, LearntSecretsNeverReachTheLogAndTheSwitchSilencesIt)
{
  base::Log::AddSecret("very-secret-value");
  Debuger::Log("sending very-secret-value now");
  EXPECT_TRUE(log.Contains("sending ****** now"));
  EXPECT_FALSE(log.Contains("very-secret-value"));
  Debuger::EnableLog = false;
  Debuger::LogError("hidden line");
  Debuger::EnableLog = true;
  EXPECT_FALSE(log.Contains("hidden line"));
  base::Log::Reset();
}

TEST_F(DebugerTest, FormatPlaceholdersWithoutArgumentsStayAsWritten)
{
  EXPECT_EQ(GameYTools::Format("{0} has {1} items", {std::string("Lumo"), 3}), "Lumo has 3 items");
  EXPECT_EQ(GameYTools::Format("{0} and {2}", {std::string("a")}), "a and {2}");
  // Doubled braces stand for literal ones, so {{0}} gives {0} although the argument 1 could fill
  // it. {x} is not a number and stays.
  EXPECT_EQ(GameYTools::Format("{{0}} {x}", {1}), "{0} {x}");
  EXPECT_TRUE(log.Contains("placeholder without its argument"));
}

}  // namespace
