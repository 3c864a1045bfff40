#include <gtest/gtest.h>

#include <memory>

#include "content_formats/XmlTableReader.h"
#include "game/content/XmlManager.h"
#include "game/screens/GameYTools.h"
#include "support/GameFixture.h"

namespace {

struct GameYToolsTest : ::testing::Test, lumo::test::GameFixture {
  GameYToolsTest()
  {
    XmlManager::SetTable(XmlManager::XmlType::language,
                         std::make_shared<content::DataTable>(content::XmlTableReader::Read(
                             "language", R"(<r><language id="-1" name="a\nb"/><language id="-2" name="{0} x {1}"/></r>)")));
  }
};

TEST_F(GameYToolsTest, LanguageTextsTurnBackslashNIntoLineFeedsAndFormat)
{
  EXPECT_EQ(GameYTools::GetLanguage(-1), "a\nb");
  EXPECT_EQ(GameYTools::GetLanguage(-2, {std::string("3"), 4}), "3 x 4");
  EXPECT_EQ(GameYTools::GetLanguage(-99), "-99");
  EXPECT_EQ(GameYTools::GetLanguage(-99, {1}), "-99") << "a missing row is its id, unformatted";
  EXPECT_TRUE(log.Contains("language no id:-99"));
}

}  // namespace
