// The shop on a scripted server: pages of four with their paging buttons, the two taps and the
// confirmation of a purchase, the local diamond check, and the reply's figures taking the place
// of the client's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityScreenWorld.h"
#include "engine/ui/UICenterOnChild.h"
#include "engine/ui/UILabel.h"
#include "game/city/BagInCell.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIShop.h"
#include "game/city/ShopItemCell.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/screens/GameYTools.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::CityScreenWorld;

constexpr int kBun = 1101;    // price 10, the first of the goods
constexpr int kApple = 1102;  // price 8

class GameUIShopTest : public ::testing::Test, public CityScreenWorld {
protected:
  GameUIShop& Shop() { return *GameUIShop::instance(); }
  PlayerData& Player() { return *NetData::playerData; }

  // The pages are children of the grid named by their index, "0" for the first, which is also the
  // name that Centred gives back.
  engine::GameObject* Page(int p) { return Shop().grid->gameObject().FindChild(std::to_string(p)); }
  ShopItemCell* Cell(int p, int c) { return Page(p)->Child(c)->GetComponent<ShopItemCell>(); }
  ShopItemCell* CellOf(int templateId)
  {
    for (std::size_t p = 0; p < Shop().PageCount(); ++p) {
      for (int c = 0; c < GameUIShop::kCellsPerPage; ++c) {
        ShopItemCell* cell = Cell(static_cast<int>(p), c);
        // Each page has four cells even when fewer goods are left, so the hidden ones are passed
        // over. The result is null when no visible cell sells the item, and the callers use it
        // unchecked.
        if (cell->gameObject().activeInHierarchy() && cell->itemData.itemTemplateId == templateId) {
          return cell;
        }
      }
    }
    return nullptr;
  }
  bool LeftShown() { return Shop().buttonLeft->activeSelf(); }
  bool RightShown() { return Shop().buttonRight->activeSelf(); }
  // The answer is a name instead of an index so that "no page in the middle" has a value of its
  // own, which is the case for an empty shop.
  std::string Centred()
  {
    const auto* centring = Shop().grid->gameObject().GetComponent<engine::UICenterOnChild>();
    const engine::GameObject* page = centring->CenteredObject();
    return page != nullptr ? page->Name() : "none";
  }
  void OpenWithGoods(std::size_t goods)
  {
    // The goods are cut to the first few before the shop opens, because the pages are built at the
    // opening. The item at the front of the list stays the bun.
    Player().mShopItemList.resize(goods);
    Shop().ButtonOpen();
    RunFrames(3);
  }
};

TEST_F(GameUIShopTest, GoodsAreLaidOutFourToAPageWithPagingButtonsWhereThereIsAPageToGoTo)
{
  struct Case {
    std::size_t goods;
    std::size_t pages;
    int cellsOnLastPage;
    bool right;  // with the first page centred
  };
  // The page count is the number of goods divided by four, rounded up: 5 goods make a full page
  // and one with a single cell. The right button shows as soon as there is a second page.
  for (const Case& c : std::vector<Case>{{0, 0, 0, false}, {4, 1, 4, false}, {5, 2, 1, true}, {12, 3, 4, true}}) {
    SCOPED_TRACE(std::to_string(c.goods) + " goods");
    // A new login for each case brings back the full list of goods, which the case before has cut
    // short.
    LogIn(LoginReply(100, {}));
    OpenWithGoods(c.goods);
    ASSERT_EQ(Shop().PageCount(), c.pages);
    EXPECT_FALSE(LeftShown());
    EXPECT_EQ(RightShown(), c.right);
    // Without a page there is no cell to look at, so this case ends after the buttons and the
    // centring.
    if (c.pages == 0) {
      EXPECT_EQ(Centred(), "none");
      Shop().ButtonClose();
      RunFrames(1);
      continue;
    }
    EXPECT_EQ(Centred(), "0");
    for (std::size_t p = 0; p < c.pages; ++p) {
      const int shown = p + 1 == c.pages ? c.cellsOnLastPage : GameUIShop::kCellsPerPage;
      for (int cell = 0; cell < GameUIShop::kCellsPerPage; ++cell) {
        EXPECT_EQ(Page(static_cast<int>(p))->Child(cell)->activeSelf(), cell < shown)
            << "page " << p << " cell " << cell;
      }
    }
    EXPECT_EQ(Cell(0, 0)->nameLabel->text, "包子");
    EXPECT_EQ(Cell(0, 0)->priceLabel->text, "10");
    EXPECT_EQ(Cell(0, 0)->iconSprite->spriteName, "food_bun");
    Shop().ButtonClose();
    RunFrames(1);
    EXPECT_EQ(Shop().grid->gameObject().Children().size(), 0u) << "the pages go with the closing";
  }
}

TEST_F(GameUIShopTest, ThePagingButtonsWalkThePagesAndStopAtTheEnds)
{
  LogIn(LoginReply(100, {}));
  OpenWithGoods(12);
  ASSERT_TRUE(Tap("ShopRight"));
  // The grid scrolls to the next page over several frames, so the centred page is read after it
  // has had time to arrive.
  RunFrames(30);
  EXPECT_EQ(Centred(), "1");
  EXPECT_TRUE(LeftShown());
  EXPECT_TRUE(RightShown());
  ASSERT_TRUE(Tap("ShopRight"));
  RunFrames(30);
  EXPECT_EQ(Centred(), "2");
  EXPECT_TRUE(LeftShown());
  EXPECT_FALSE(RightShown());
  ASSERT_TRUE(Tap("ShopLeft"));
  // The second tap follows with no frame in between, while page 2 is still the one in view. Both
  // have to count, from 2 to 1 to 0.
  ASSERT_TRUE(Tap("ShopLeft"));
  RunFrames(30);
  EXPECT_EQ(Centred(), "0");
  EXPECT_FALSE(LeftShown());
  EXPECT_TRUE(RightShown());
  // A cell of the page now in the middle can be tapped.
  ASSERT_TRUE(TapObject(Cell(0, 1)->gameObject()));
  // The second good is the apple, so the tap reached the page in the middle and not one that has
  // scrolled away.
  EXPECT_EQ(Shop().selectItem->itemTemplateId, kApple);
}

TEST_F(GameUIShopTest, TwoTapsAndAConfirmationBuyOneUnitAndTheServersCountStands)
{
  LogIn(LoginReply(100, {{kBun, 3}}));
  // The server's count of 7 is chosen to differ from the 3 + 1 = 4 that the client could work out
  // for itself.
  Answer("/ItemBuy.php", R"({"errCode":0,"item_change":{"templateId":1101,"count":7},"now_diamond":90})");
  OpenWithGoods(12);
  EXPECT_EQ(Shop().zuanshiLabel->text, "100");

  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  EXPECT_EQ(Shop().selectItemDesLabel->text, Player().mItemDic.at(kBun).description_i18n);
  EXPECT_EQ(MessageText(), "") << "the first tap only describes";
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  EXPECT_EQ(MessageText(), "确定购买(包子)吗？");
  EXPECT_TRUE(ShowMessage::instance()->noBtn->activeSelf()) << "the question can be cancelled";
  // Neither the taps nor the open question send anything; the request waits for the Yes below.
  EXPECT_TRUE(Requests().empty());

  ASSERT_TRUE(Tap("Yes"));
  ASSERT_TRUE(RunUntilAnswered("the purchase"));
  const auto sent = RequestsTo("/ItemBuy.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/ItemBuy.php?");
  EXPECT_EQ(sent[0].FieldNames(),
            (std::vector<std::string>{"accountId", "session", "tLanguageEnum", "templateId", "count"}));
  EXPECT_EQ(sent[0].Field("templateId"), "1101");
  EXPECT_EQ(sent[0].Field("count"), "1");
  EXPECT_EQ(Player().mItemDic.at(kBun).count, 7) << "the server's count, not the old one plus one";
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 90);
  // The label follows the reply while the shop stays open, with no need to open it again.
  EXPECT_EQ(Shop().zuanshiLabel->text, "90");
  EXPECT_EQ(MessageText(), GameUIShop::kBought);

  // The inventory shows that count.
  ShowMessage::instance()->ComfirmBtn();
  Shop().ButtonClose();
  // The bag is a second reader of the same count. Opening it shows that the reply changed the
  // player's data and not just the shop's own display.
  GameUIBag::instance()->OpenBagIn();
  RunFrames(2);
  ASSERT_FALSE(GameUIBag::instance()->bagInCellList.empty());
  const BagInCell& row = *GameUIBag::instance()->bagInCellList[0];
  EXPECT_EQ(row.bagInData->itemData.itemTemplateId, kBun);
  EXPECT_EQ(row.countLabel->text, "7");
}

TEST_F(GameUIShopTest, TheLocalDiamondCheckLetsAnEqualPricePassAndStopsAHigherOne)
{
  struct Case {
    int diamonds;
    std::string message;
  };
  // The bun costs 10, so 10 diamonds are just enough and 9 are one short. The check has to compare
  // with "less than", not "less than or equal".
  for (const Case& c : std::vector<Case>{{10, "确定购买(包子)吗？"}, {9, GameUIShop::kTooFewDiamonds}}) {
    SCOPED_TRACE(c.diamonds);
    LogIn(LoginReply(c.diamonds, {}));
    OpenWithGoods(4);
    const std::size_t sentBefore = Requests().size();
    ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
    ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
    EXPECT_EQ(MessageText(), c.message);
    // The same button answers both messages: it says yes to the question in the first case and
    // merely dismisses the notice in the second.
    ShowMessage::instance()->ComfirmBtn();
    RunFrames(3);
    if (c.diamonds < 10) {
      EXPECT_EQ(Requests().size(), sentBefore) << "too few diamonds: nothing is sent";
      EXPECT_FALSE(WaitPanelShown());
    } else {
      ASSERT_TRUE(RunUntilAnswered("the purchase"));
      EXPECT_EQ(Requests().size(), sentBefore + 1);
    }
    Shop().ButtonClose();
    // The selection outlives the closing of the shop. Left in place, it would make the first tap
    // of the next case count as the second one.
    Shop().selectItem.reset();
  }
}

TEST_F(GameUIShopTest, AnotherTapRestartsTheSelectionWhichSurvivesClosingTheShop)
{
  LogIn(LoginReply(100, {}));
  OpenWithGoods(4);
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  ASSERT_TRUE(TapObject(CellOf(kApple)->gameObject()));
  // The bun was tapped before, but the apple in between has taken over the selection, so this tap
  // counts as a first one again.
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  EXPECT_EQ(MessageText(), "") << "each tap on another item only selects it";
  EXPECT_EQ(Shop().selectItem->itemTemplateId, kBun);

  Shop().ButtonClose();
  // Opened again twice over (as a second button might): one set of pages.
  Shop().ButtonOpen();
  Shop().ButtonOpen();
  RunFrames(3);
  EXPECT_EQ(Shop().PageCount(), 1u);
  // The pages in the grid are counted themselves, because PageCount alone would not reveal a
  // second set left on display by the second opening.
  std::size_t livePages = 0;
  for (const auto& page : Shop().grid->gameObject().Children()) {
    livePages += page->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(livePages, 1u);
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  EXPECT_EQ(MessageText(), "确定购买(包子)吗？") << "the first tap after reopening goes to the question";
}

TEST_F(GameUIShopTest, ARefusalLeavesCountAndDiamondsAsTheyWere)
{
  LogIn(LoginReply(100, {{kBun, 3}}));
  Answer("/ItemBuy.php", R"({"errCode":7,"errMsg":"Not enough diamonds to buy this."})");
  OpenWithGoods(4);
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  ASSERT_TRUE(TapObject(CellOf(kBun)->gameObject()));
  // The purchase is sent directly, as the Yes would do. It needs the selection made by the taps
  // above to know what to buy.
  Shop().SendBuyItem();
  ASSERT_TRUE(RunUntilAnswered("the refusal"));
  EXPECT_EQ(MessageText(), "Not enough diamonds to buy this.");
  // Nothing is taken off before the reply, or else is put back: after the refusal the count is
  // still 3 and the diamonds are still 100.
  EXPECT_EQ(Player().mItemDic.at(kBun).count, 3);
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 100);
}

}  // namespace
