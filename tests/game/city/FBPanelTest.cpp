// The share panel: its reward cells from the constant table, and the link it shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TravelScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/city/FBPanel.h"

namespace {

using lumo::test::TravelScreensWorld;

// Drives the share panel through its singleton and reads back what its grid shows, while the
// reward parser and the link builder are called as static functions with no panel open. Cells()
// turns the live grid children into strings such as "food_bun x2", so one comparison covers
// sprite, count and order.
struct FBPanelTest : ::testing::Test, TravelScreensWorld {
  FBPanel& Panel() { return *FBPanel::instance(); }
  std::vector<std::string> Cells()
  {
    std::vector<std::string> cells;
    for (const auto& child : Panel().grid->gameObject().Children()) {
      // A cell being destroyed can still be listed as a child, so it is skipped here. The check
      // after closing reads the raw child list instead, which is why a frame runs first.
      if (child->activeSelf() && !child->IsDestroying()) {
        cells.push_back(child->FindChild("Icon")->GetComponent<engine::UISprite>()->spriteName + " x" +
                        child->FindChild("Label")->GetComponent<engine::UILabel>()->text);
      }
    }
    return cells;
  }
};

TEST_F(FBPanelTest, OpensWithOneCellPerRewardAndClosingTakesThemAway)
{
  EXPECT_FALSE(Panel().IsShow()) << "hidden from its creation";
  Panel().ButtonOpen();
  EXPECT_EQ(Cells(), (std::vector<std::string>{"food_bun x2", "func_lamp x1", "yu_seed x5"}));
  Panel().ButtonOpen();
  EXPECT_EQ(Cells().size(), 3u) << "opening again makes no second set";
  Panel().ButtonClose();
  Frames(1);
  EXPECT_TRUE(Panel().grid->gameObject().Children().empty());
}

TEST_F(FBPanelTest, RewardsThatDoNotReadAreLeftOut)
{
  struct Case {
    const char* value;
    std::vector<int> ids;
  };
  // An entry needs exactly an id and a number. In the fourth value "1101" has no count, "1201,x"
  // no numeric count and ",3" no id, so the last entry alone is left.
  const std::vector<Case> cases = {
      {"1101,2|1201,1", {1101, 1201}},
      {"", {}},
      {"1101,2|", {1101}},
      {"1101|1201,x|,3|1201,1", {1201}},
      {"4242,1|1101,1", {1101}},  // an item the table lacks
      {"1101,2,9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<int> ids;
    for (const ItemData& item : FBPanel::ReadRewards(c.value)) {
      ids.push_back(item.itemTemplateId);
    }
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(FBPanelTest, TheLinkCarriesTheLanguageAsItsQuery)
{
  EXPECT_EQ(FBPanel::ShareLink("http://127.0.0.1:9/share", 3), "http://127.0.0.1:9/share?lang=3");
  // An address that already has a query is extended with "&", since a second "?" would not start a
  // new parameter.
  EXPECT_EQ(FBPanel::ShareLink("http://127.0.0.1:9/share?from=game", 1), "http://127.0.0.1:9/share?from=game&lang=1");
  EXPECT_EQ(FBPanel::ShareLink("", 1), std::nullopt);
  Panel().ButtonEnjoy();
  EXPECT_TRUE(log.Contains("no share address"));
}

}  // namespace
