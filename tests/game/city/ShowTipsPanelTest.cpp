// The start-up tips, one step per tap, in their order, and the postcard step with its deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TravelScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UISprite.h"
#include "game/city/ShowTipsPanel.h"
#include "game/net/ConnectPanel.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::TravelScreensWorld;

// Card 22 is already read and sits between the two unread ones, so the steps must jump over it
// rather than stop there.
constexpr const char* kTwoUnreadCards =
    R"("postCard":[{"id":21,"templateId":300002,"read":0,"pointId":200003},)"
    R"({"id":22,"templateId":300004,"read":1,"pointId":200004},)"
    R"({"id":23,"templateId":300006,"read":0,"pointId":200007}])";

struct ShowTipsPanelTest : ::testing::Test, TravelScreensWorld {
  ShowTipsPanel& Tips() { return *ShowTipsPanel::instance(); }

  // What the panel shows now, as a step name.
  std::string Step()
  {
    if (!Tips().IsShow()) {
      return "closed";
    }
    // The first active object in this order names the step. The texture is part of the name
    // because a notice sets both its text and its picture.
    if (Tips().tipsObj->activeSelf()) {
      return "text " + Tips().tipsLabel->text + " " + Tips().tipsTex->texture;
    }
    if (Tips().rewardObj->activeSelf()) {
      return "gifts";
    }
    if (Tips().moneyObj->activeSelf()) {
      return "diamonds " + Tips().moneyLabel->text;
    }
    if (Tips().photoObj->activeSelf()) {
      return "card " + Tips().photoLabel->text;
    }
    // The panel is open with none of its four objects active; no test expects this, so it shows up
    // as a mismatch in the list of steps.
    return "nothing shown";
  }

  // Every step from Show to the end, tapping on after each.
  std::vector<std::string> Steps()
  {
    // Show already puts up the first step, so each step is recorded before the tap that leaves it.
    // With nothing to tell, the loop never runs and the list is just "closed".
    Tips().Show();
    std::vector<std::string> steps;
    // The limit of 20 ends the loop if the panel never closes; the last entry is then a step name
    // instead of "closed". The longest sequence here has six steps.
    for (int i = 0; i < 20 && Tips().IsShow(); ++i) {
      steps.push_back(Step());
      Tips().ShowTips();
    }
    steps.push_back(Step());
    return steps;
  }
};

TEST_F(ShowTipsPanelTest, NothingToTellOpensAndClosesAtOnce)
{
  LogIn(LoginReply());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"closed"}));
}

TEST_F(ShowTipsPanelTest, TwoUnreadCardsGiveTheNoticeThenTwoPhotoSteps)
{
  LogIn(LoginReply(R"("inTravel":"0")", kTwoUnreadCards));
  // Three cards but two photo steps: one notice covers the unread cards together, then each has
  // its own step.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"text 寄来了写真 Sprite/label_04", "card Misty Terraces",
                                               "card Windmill Hill", "closed"}));
  for (const PostCard& card : *GameUILogin::loginData->postCard) {
    EXPECT_EQ(card.read, 1) << "card " << card.id << " counts as seen, on the client";
  }
  EXPECT_TRUE(Posts().empty()) << "seeing a card sends nothing";
}

TEST_F(ShowTipsPanelTest, EveryStepInItsOrderAfterTheDeparture)
{
  // Away now, at home at the last login; two gifts unread, a diamond gift, one unread card.
  LogIn(LoginReply(R"("inTravel":"1")",
                   R"("inTravel_old":0,"diamondAdd":12,)"
                   R"("item":[{"templateId":1801,"count":1,"notReadCount":1},{"templateId":1702,"count":2,"notReadCount":2}],)"
                   R"("postCard":[{"id":31,"templateId":300001,"read":0,"pointId":200001}])"));
  // The travel notice comes from inTravel 1 against inTravel_old 0. The gifts and the cards each
  // have a notice before them, while the diamonds go straight to their amount.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"text Momo出去旅行了！ Sprite/label_01", "text 收到了礼物 Sprite/label_03",
                                               "gifts", "diamonds 12", "text 寄来了写真 Sprite/label_04",
                                               "card Maple Harbour", "closed"}));
  // Telling a piece of news also clears it in the login snapshot: the old flag takes the present
  // state and the diamond gift drops to 0, so a later Show has nothing left to repeat.
  EXPECT_EQ(GameUILogin::loginData->inTravel_old, 1);
  EXPECT_EQ(GameUILogin::loginData->diamondAdd, 0);
  for (const itemdataJson& entry : GameUILogin::loginData->item) {
    // The unread count is held twice, in the snapshot and in the player's item dictionary, and
    // both must be cleared.
    EXPECT_EQ(entry.notReadCount, 0) << entry.templateId;
    EXPECT_EQ(NetData::playerData->mItemDic.at(entry.templateId).notReadCount, 0) << entry.templateId;
  }
}

TEST_F(ShowTipsPanelTest, TheGiftRowsShowEachItemWithItsUnreadCount)
{
  // Item 1702 has a count of 3 and an unread count of 2, so the row's "2" can only be the unread
  // one.
  LogIn(LoginReply(R"("inTravel":"0")",
                   R"("item":[{"templateId":1801,"count":1,"notReadCount":1},{"templateId":1702,"count":3,"notReadCount":2}])"));
  Tips().Show();
  // Show stops at the gift notice; one tap leads on to the rows.
  Tips().ShowTips();
  ASSERT_EQ(Step(), "gifts");
  ASSERT_EQ(Tips().rewardCellList.size(), 2u);
  // Dictionary order: 1702 before 1801.
  engine::GameObject& first = *Tips().rewardCellList[0];
  EXPECT_EQ(first.FindChild("bg/icon")->GetComponent<engine::UISprite>()->spriteName, "treasure_key");
  EXPECT_EQ(first.FindChild("bg/count")->GetComponent<engine::UILabel>()->text, "2");
  // The list of items is used up once the rows stand.
  EXPECT_TRUE(Tips().itemList.empty());
}

TEST_F(ShowTipsPanelTest, TheReturnHomeIsTold)
{
  // The opposite pair to the departure: away at the last telling (1), at home now (0).
  LogIn(LoginReply(R"("inTravel":"0")", R"("inTravel_old":1)"));
  EXPECT_EQ(Steps(), (std::vector<std::string>{"text Momo回到家了！！ Sprite/label_01", "closed"}));
  EXPECT_EQ(GameUILogin::loginData->inTravel_old, 0);
}

TEST_F(ShowTipsPanelTest, ACardDeletedInTheTipsGoesAndTheNextStepFollows)
{
  LogIn(LoginReply(R"("inTravel":"0")", kTwoUnreadCards));
  Reply("/RemovePostCard.php", R"({"errCode":0})");
  Tips().Show();
  // The first tap leaves the notice, so the card on show, and the one to be deleted, is 21.
  Tips().ShowTips();
  ASSERT_EQ(Step(), "card Misty Terraces");
  // This deletion takes the player's way, through the confirm button of the message; the one
  // further down calls SureDelPhoto directly.
  Tips().DelPhoto();
  ShowMessage::instance()->ComfirmBtn();
  ASSERT_TRUE(RunUntil([&] { return Step() == "card Windmill Hill"; }, "the next card after the deletion"));
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].fields.back(), (std::pair<std::string, std::string>{"id", "21"}));
  std::vector<int> left;
  for (const PostCard& card : *GameUILogin::loginData->postCard) {
    left.push_back(card.id);
  }
  // Only 21 is gone. Card 22 stays in the list although the tips never show it, and the model's
  // photo list shrinks to the same two cards.
  EXPECT_EQ(left, (std::vector<int>{22, 23}));
  EXPECT_EQ(NetData::playerData->mPhotoList->size(), 2u);

  // A refusal keeps the card and the step.
  Reply("/RemovePostCard.php", R"({"errCode":109,"errMsg":"No such postcard."})");
  // The card on show is now 23. The refusal must leave both the list and the step as they were.
  Tips().SureDelPhoto();
  ASSERT_TRUE(RunUntil([] { return ShowMessage::instance()->IsShow(); }, "the refusal"));
  EXPECT_EQ(Step(), "card Windmill Hill");
  EXPECT_EQ(NetData::playerData->mPhotoList->size(), 2u);
}

}  // namespace
