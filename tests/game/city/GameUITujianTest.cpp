// The collection book on a scripted server: what the server says is collected marks the cells
// of both pages, the first page-toggle event asks nothing, and a cell opens the item's
// information exactly while the player owns one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityScreenWorld.h"
#include "engine/ui/UIToggle.h"
#include "game/city/GameUITujian.h"
#include "game/city/TujianCell.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/screens/ShowItemInfo.h"

namespace {

using lumo::test::CityScreenWorld;

// The scripted replies name items by these template ids. The shell belongs to the treasures page
// and the tea and the fish to the specialties page, which is the one the book opens on.
constexpr int kShell = 1701;  // the first treasure
constexpr int kTea = 1801;    // the first specialty
constexpr int kFish = 1802;

class GameUITujianTest : public ::testing::Test, public CityScreenWorld {
protected:
  GameUITujian& Book() { return *GameUITujian::instance(); }

  // The sprite of each shown cell, in order.
  std::vector<std::string> Cells()
  {
    std::vector<std::string> sprites;
    for (const auto& cell : Book().cellList) {
      if (cell->gameObject().activeInHierarchy()) {
        sprites.push_back(cell->icon->spriteName);
      }
    }
    return sprites;
  }
  // Hidden cells are passed over, so an id held by one of them cannot match. The result is null
  // when no shown cell carries the id, and the tests use it unchecked, so the page with the item
  // must be showing first.
  TujianCell* CellOf(int templateId)
  {
    for (const auto& cell : Book().cellList) {
      if (cell->gameObject().activeInHierarchy() && cell->itemData.itemTemplateId == templateId) {
        return cell.Get();
      }
    }
    return nullptr;
  }
};

TEST_F(GameUITujianTest, ATreasureIsMarkedWhileTheSpecialtiesShowAndTheFirstToggleEventAsksNothing)
{
  LogIn(LoginReply(100, {}));
  // Set before ButtonOpen, because opening the book sends the request. The reply names one item of
  // each page.
  Answer("/GetAchievement.php", R"({"errCode":0,"items":[1701,1801]})");
  Book().ButtonOpen();
  ASSERT_TRUE(RunUntilAnswered("the collection"));
  // Gives the toggles time to fire their first event; checked any sooner, a second request from
  // that event could go unnoticed.
  RunFrames(5);
  const auto asked = RequestsTo("/GetAchievement.php");
  ASSERT_EQ(asked.size(), 1u) << "the opening asks; the toggles' first event does not";
  EXPECT_EQ(asked[0].target, "/GetAchievement.php?");
  // The request carries no page, so one reply covers both pages.
  EXPECT_EQ(asked[0].FieldNames(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum"}));
  EXPECT_FALSE(Book().firstToggle);

  EXPECT_EQ(Book().nowState, GameUITujian::kSpecialties);
  // Six cells are shown and only the tea is named in the reply, so the other five keep the unknown
  // sprite.
  EXPECT_EQ(Cells(),
            (std::vector<std::string>{"spec_tea", "question", "question", "question", "question", "question"}));
  EXPECT_TRUE(NetData::playerData->mItemDic.at(kShell).iCollection) << "marked while the other page shows";

  // The second reply names nothing at all. If the book rebuilt its marks from each reply, the
  // shell would show as a question here.
  Answer("/GetAchievement.php", R"({"errCode":0,"items":[]})");
  ASSERT_TRUE(Tap("GameUITujian/Pages/0"));
  ASSERT_TRUE(RunUntilAnswered("the collection for the treasures"));
  EXPECT_EQ(RequestsTo("/GetAchievement.php").size(), 2u) << "a page change asks again";
  EXPECT_EQ(Book().nowState, GameUITujian::kTreasures);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"treasure_shell", "question", "question", "question", "question"}))
      << "a mark is never taken back";
}

TEST_F(GameUITujianTest, ACellOpensTheInformationExactlyWhileThePlayerOwnsTheItem)
{
  // The tea was collected once and eaten since; the fish is owned but not yet collected.
  LogIn(LoginReply(100, {{kFish, 2}}));
  // The reply and the bag disagree on purpose: the tea is collected with none owned, the fish is
  // owned and not collected. A cell that went by the mark would therefore fail on both taps.
  Answer("/GetAchievement.php", R"({"errCode":0,"items":[1801]})");
  Book().ButtonOpen();
  ASSERT_TRUE(RunUntilAnswered("the collection"));
  RunFrames(2);

  ASSERT_EQ(CellOf(kTea)->icon->spriteName, "spec_tea");
  // The tea is tapped first, while the information panel is still closed; after the fish has
  // opened it, this check would prove nothing.
  ASSERT_TRUE(TapObject(CellOf(kTea)->gameObject()));
  EXPECT_FALSE(ShowItemInfo::instance()->IsShow());

  ASSERT_EQ(CellOf(kFish)->icon->spriteName, TujianCell::kUnknownSprite);
  ASSERT_TRUE(TapObject(CellOf(kFish)->gameObject()));
  EXPECT_TRUE(ShowItemInfo::instance()->IsShow());
  EXPECT_EQ(ShowItemInfo::instance()->tittle->text, "鱼干");
}

TEST_F(GameUITujianTest, ARefusalShowsItsMessageAndTheCellsKeepTheirState)
{
  LogIn(LoginReply(100, {}));
  Answer("/GetAchievement.php", R"({"errCode":0,"items":[1801]})");
  Book().ButtonOpen();
  ASSERT_TRUE(RunUntilAnswered("the collection"));
  RunFrames(2);
  Answer("/GetAchievement.php", R"({"errCode":2,"errMsg":"Your login has expired. Please log in again."})");
  // Asks directly, without a page change, so the same specialties cells are still showing when the
  // refusal arrives.
  Book().GetInfo();
  ASSERT_TRUE(RunUntilAnswered("the refusal"));
  EXPECT_EQ(MessageText(), "Your login has expired. Please log in again.");
  EXPECT_EQ(CellOf(kTea)->icon->spriteName, "spec_tea");
}

}  // namespace
