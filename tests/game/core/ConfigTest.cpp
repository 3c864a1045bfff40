/*
 * Feeds configuration text to Config::FromText and checks which values hold when it is empty,
 * partial or malformed. The scalar defaults stay unless the text overrides them, while the list of
 * version records is filled for empty text alone.
 */
#include <gtest/gtest.h>

#include "game/core/Config.h"
#include "support/GameFixture.h"

namespace {

struct ConfigTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(ConfigTest, MissingFileGivesTheDefaultsAndOneBuildRecord)
{
  const auto config = Config::FromText("");
  EXPECT_TRUE(config->isTest());
  EXPECT_EQ(config->forceLoginServerEnum(), ForceLoginServerEnum::ForceLoginServerEnumChinaTest);
  EXPECT_EQ(config->language(), 3);
  ASSERT_EQ(config->jsConfig.configVersionCodeList.size(), 1u);
  EXPECT_EQ(config->jsConfig.configVersionCodeList[0].androidPackageName, "com.marlow.pql");
}

TEST_F(ConfigTest, PartialFileKeepsEveryOtherDefault)
{
  const auto config = Config::FromText(R"({"isTest":false})");
  EXPECT_FALSE(config->isTest());
  EXPECT_FALSE(config->isUseSmallPkg());
  EXPECT_EQ(config->language(), 3);
  EXPECT_TRUE(config->jsConfig.configVersionCodeList.empty());
}

TEST_F(ConfigTest, MalformedFilesKeepTheDefaultsAndAreLogged)
{
  // The entries fail in different ways: an unclosed object, an array in place of an object, a
  // string where a bool is read, bytes that are not UTF-8, and a number far beyond the range of an
  // int.
  for (const char* text : {"{", "[1,2]", R"({"isTest":"yes"})", "\xff\xfe", R"({"languageEnum": 1.5e300})"}) {
    SCOPED_TRACE(text);
    const auto config = Config::FromText(text);
    EXPECT_TRUE(config->isTest());
    EXPECT_EQ(config->language(), 3);
    EXPECT_TRUE(config->jsConfig.configVersionCodeList.empty());
  }
  EXPECT_TRUE(log.Contains("Json Error:"));
}

}  // namespace
