/*
 * Pins down the exact results of the GameYTools helpers: language lookups and formatting, head
 * tips, resource names and counts, number and date conversion, scene tree walks, the pop-in
 * animation and the shared atlas and font. The fixture first installs a small language table, and
 * the tests then read texts from it by negative id. Player data, the language table and the UI
 * events are reached through statics, so state set by a test has to be undone or set up before
 * use. Several tests also check the log, because bad input there yields a fallback value plus a
 * log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "content_formats/XmlTableReader.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIPanel.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/screens/GameYTools.h"
#include "support/GameFixture.h"

namespace {

struct GameYToolsTest : ::testing::Test, lumo::test::GameFixture {
  GameYToolsTest()
  {
    // In the raw string, "a\nb" holds a backslash and the letter n, not a line feed, so the
    // conversion is left to GetLanguage. The ids are the ones the helpers compute: -41221, for
    // instance, is -41200 - 21.
    XmlManager::SetTable(
        XmlManager::XmlType::language,
        std::make_shared<content::DataTable>(content::XmlTableReader::Read(
            "language", R"(<r><language id="-1" name="a\nb"/><language id="-2" name="{0} x {1}"/>
                                            <language id="-41461" name="tip {0}"/><language id="-40902" name="Diamond"/>
                                            <language id="-41221" name="Big"/><language id="-41502" name="Shiny"/>
                                            <language id="-3" name="{1} and {0:0.##} and {x} and {9"/></r>)")));
  }
  // The player is a static shared by all tests; dropping it here lets the "no player yet" check
  // hold in whatever order the tests run.
  ~GameYToolsTest() override { NetData::playerData.reset(); }
};

TEST_F(GameYToolsTest, LanguageTextsTurnBackslashNIntoLineFeedsAndFormat)
{
  EXPECT_EQ(GameYTools::GetLanguage(-1), "a\nb");
  EXPECT_EQ(GameYTools::GetLanguage(-2, {std::string("3"), 4}), "3 x 4");
  EXPECT_EQ(GameYTools::GetLanguage(-99), "-99");
  EXPECT_EQ(GameYTools::GetLanguage(-99, {1}), "-99") << "a missing row is its id, unformatted";
  EXPECT_TRUE(log.Contains("language no id:-99"));
}

TEST_F(GameYToolsTest, PlaceholdersWithoutTheirArgumentStayAsWrittenAndAreLogged)
{
  // Arguments are picked by index, so {1} gives "b" and {0:0.##} gives "a", the number format
  // having no effect on a string. The non-numeric {x} and the unclosed {9 stay literal.
  EXPECT_EQ(GameYTools::GetLanguage(-3, {std::string("a"), std::string("b")}), "b and a and {x} and {9");
  EXPECT_EQ(GameYTools::GetLanguage(-2, {std::string("only")}), "only x {1}");
  EXPECT_TRUE(log.Contains("placeholder without its argument"));
  // Doubled braces are an escape: {{0}} becomes the literal {0} and takes no argument, while the
  // plain {0} takes 7.
  EXPECT_EQ(GameYTools::Format("{{0}} {0}", {7}), "{0} 7");
}

// Keeps the first argument of each event in call order. A missing argument list, an empty one or a
// first argument that is not a std::string throws, so the payload's shape is checked as well.
struct HeadListener : engine::Component {
  std::vector<std::string> heads;
  void Record(const EventArgs& objs) { heads.push_back(std::any_cast<std::string>(objs.value().at(0))); }
};

TEST_F(GameYToolsTest, HeadTipsNegatePositiveIdsAndFormatEvenWithEmptyArguments)
{
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<HeadListener>();
  const auto& heads = listener->heads;
  UIManager::instance()->AddEvent(UIManager::MessageInfo::HeadInfo,
                                  eventHandler::Bind(listener, &HeadListener::Record));
  // An empty argument list still goes through formatting, whereas std::nullopt skips it. The first
  // two calls must give the same text, since 41461 is negated to -41461.
  GameYTools::ShowHead(41461, false, GameYTools::Args{});
  GameYTools::ShowHead(-41461, false, GameYTools::Args{});
  GameYTools::ShowHead(-41461, false, GameYTools::Args{5});
  GameYTools::ShowHead(-41461, false, std::nullopt);
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(heads[0], heads[1]);
  EXPECT_EQ(heads[2], "tip 5");
  EXPECT_EQ(heads[3], "tip {0}") << "no argument list: the text is not formatted";
}

TEST_F(GameYToolsTest, ResourcesCountersSpritesAndTexts)
{
  // Has to come before the player is created; without one the count is 0.
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 0) << "no player yet";
  NetData::playerData = std::make_shared<PlayerData>();
  NetData::playerData->resNum[GameY::ResType::Diamond] = 12;
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 12);
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Ucoin), 0) << "a type without an entry";

  EXPECT_EQ(GameYTools::GetResString(GameY::ResType::Ucoin), "jingbi");
  EXPECT_EQ(GameYTools::GetResString(GameY::ResType::Diamond), "zuanshi");
  EXPECT_EQ(GameYTools::GetResString(GameY::ResType::MiniValue), "");
  EXPECT_EQ(GameYTools::GetResLanguage(GameY::ResType::Diamond), "Diamond");
  EXPECT_EQ(GameYTools::GetResLanguage(static_cast<GameY::ResType>(21)), "Big")
      << "types above 20 count from -41200";
  EXPECT_EQ(GameYTools::GetResSm(GameY::ResType::Diamond), "Shiny");
  // -41200 - 2147483647 = -2147524847, which is below the smallest int, so the id must be computed
  // in a wider type.
  EXPECT_EQ(GameYTools::GetResLanguage(static_cast<GameY::ResType>(std::numeric_limits<int>::max())), "-2147524847")
      << "an id beyond int is shown, never wrapped";
}

TEST_F(GameYToolsTest, QualitySpriteNamesAndNumberTexts)
{
  // The second argument becomes a suffix such as _2 and is left out when 0. Qualities without a
  // frame of their own fall back to "ikuang", with no suffix even for a non-zero argument.
  EXPECT_EQ(GameYTools::GetQualitySpriteName(QualityType::Blue, 2), "zhuangbei03_2");
  EXPECT_EQ(GameYTools::GetQualitySpriteName(QualityType::White, 0), "zhuangbei01");
  EXPECT_EQ(GameYTools::GetQualitySpriteName(QualityType::Red, 0), "zhuangbei06");
  EXPECT_EQ(GameYTools::GetQualitySpriteName(QualityType::None, 2), "ikuang");
  EXPECT_EQ(GameYTools::GetQualitySpriteName(static_cast<QualityType>(7), 1), "ikuang");

  // The input counts hundredths and trailing zeros are dropped: 1250 is 12.50 and prints as 12.5.
  // The smallest int is included because its magnitude does not fit in an int, so a plain negation
  // would overflow.
  const std::pair<int, const char*> numbers[] = {
      {1250, "12.5"},  {100, "1"},    {0, "0"},      {1, "0.01"},
      {1234, "12.34"}, {-50, "-0.5"}, {-1, "-0.01"}, {std::numeric_limits<int>::min(), "-21474836.48"}};
  for (const auto& [point, text] : numbers) {
    EXPECT_EQ(GameYTools::FloatToString(point), text) << point;
  }
}

TEST_F(GameYToolsTest, DateTimeCountsMillisecondsFromTheEpochWithoutZones)
{
  using namespace std::chrono;
  EXPECT_EQ(GameYTools::GetDateTime(0).time_since_epoch().count(), 0);
  // 1970 has 365 days, so 366 days after the epoch is 2 January 1971. The extra 1.6 ms must round
  // to 2, where truncation would give 1.
  const auto day = GameYTools::GetDateTime(86'400'000.0 * 366 + 1.6);
  EXPECT_EQ(floor<days>(day), sys_days{year{1971} / January / 2});
  EXPECT_EQ((day - floor<days>(day)).count(), 2) << "to the nearest millisecond";
  EXPECT_EQ(floor<days>(GameYTools::GetDateTime(-86'400'000.0)), sys_days{year{1969} / December / 31});
  EXPECT_THROW(GameYTools::GetDateTime(std::nan("")), std::out_of_range);
  EXPECT_THROW(GameYTools::GetDateTime(std::numeric_limits<double>::infinity()), std::out_of_range);
  // 1e18 would still fit a 64-bit integer, so the accepted range is narrower than that type's.
  EXPECT_THROW(GameYTools::GetDateTime(1e18), std::out_of_range);
}

TEST_F(GameYToolsTest, SceneHelpersWalkTheTree)
{
  // Root: A (with X below), X, B (with Y below).
  engine::GameObject* root = engine::GameObject::Create("Root");
  engine::GameObject* a = engine::GameObject::Create("A", root);
  engine::GameObject* deepX = engine::GameObject::Create("X", a);
  engine::GameObject* x = engine::GameObject::Create("X", root);
  engine::GameObject* b = engine::GameObject::Create("B", root);
  engine::GameObject* y = engine::GameObject::Create("Y", b);
  engine::GameObject::Create("Y", deepX);
  EXPECT_EQ(GameYTools::GetChild(root, "X"), x) << "a child before a grandchild of an earlier child";
  // The search finishes A's whole subtree before it looks into B. The Y three levels down under A
  // therefore wins over B's Y, which is only two levels down; a breadth-first search would return
  // the other one.
  EXPECT_EQ(GameYTools::GetChild(root, "Y"), deepX->Child(0)) << "then down the children one after the other";
  EXPECT_EQ(GameYTools::GetChild(b, "Y"), y);
  EXPECT_EQ(GameYTools::GetChild(root, "Root"), nullptr) << "the root itself is not a descendant";
  EXPECT_EQ(GameYTools::GetChild(nullptr, "X"), nullptr);

  GameYTools::SetLayer(root, 5);
  EXPECT_EQ(y->layer(), 5);
  EXPECT_EQ(deepX->Child(0)->layer(), 5);
  GameYTools::SetLayer(nullptr, 7);
  EXPECT_TRUE(log.Contains("Layer None 7"));

  auto* rootPanel = root->AddComponent<engine::UIPanel>();
  auto* bPanel = b->AddComponent<engine::UIPanel>();
  // The queue reaches panels on descendants too, not just the one on the given object.
  GameYTools::SetRenderQ(root, 3100);
  EXPECT_EQ(rootPanel->renderQueue, 3100);
  EXPECT_EQ(bPanel->renderQueue, 3100);
}

TEST_F(GameYToolsTest, PopInScalesFromZeroToOneWithAnOvershoot)
{
  engine::GameObject* box = engine::GameObject::Create("Box");
  GameYTools::PlayAnimator_Scale(box);
  // The zero scale is set by the call itself, before a frame has run, so the box does not flash at
  // full size.
  EXPECT_EQ(box->transform().localScale, (engine::Vector3{0, 0, 0}));
  float peak = 0;
  // Twenty steps of 0.05 s simulate one second. The peak is sampled after each step, so the
  // overshoot must show at one of these points, and the scale must have settled at exactly 1 by
  // the end.
  for (int i = 0; i < 20; ++i) {
    engine.Advance(0.05);
    peak = std::max(peak, box->transform().localScale.x);
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_EQ(box->transform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(GameYToolsTest, SharedAtlasAndFontComeFromTheBuiltInResources)
{
  // A failed lookup must not be remembered: the same call has to succeed once the data folder is
  // added below.
  EXPECT_EQ(GameYTools::GetNewMainAtlas(), nullptr) << "no resources yet";
  engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
  const auto atlas = GameYTools::GetNewMainAtlas();
  ASSERT_NE(atlas, nullptr);
  EXPECT_NE(atlas->Find("zuanshi"), nullptr);
  ASSERT_NE(GameYTools::GetSystemFont(), nullptr);
  EXPECT_EQ(GameYTools::GetSystemFont()->Size(), 24);
}

}  // namespace
