// The bag, the shop, the collection book and the mailbox played through the client against the
// whole back end, from a guest's fresh account: food and a tool go into the travel bag through
// empty slots, a purchase takes two taps and a confirmation and shows the server's count, a
// second tool of a kind brings the notice and the server's refusal, too few diamonds send
// nothing, and the collection book asks once on opening and once per page change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EndToEndWorld.h"
#include "engine/canvas/Button.h"
#include "game/city/BagInCell.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIEmail.h"
#include "game/city/GameUIHelp.h"
#include "game/city/GameUIShop.h"
#include "game/city/GameUITujian.h"
#include "game/city/ShopItemCell.h"
#include "game/city/TableItemCell.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/screens/GameYTools.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::EndToEndWorld;

constexpr int kBun = 1101;
constexpr int kHat = 1301;   // a tool, 60 diamonds
constexpr int kTent = 1401;  // a tool, 80 diamonds

class CityScreensEndToEndTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    world = std::make_unique<EndToEndWorld>();
    world->StartClient();
    ASSERT_TRUE(world->RunUntil([] {
      const QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
      return window != nullptr && window->guestBtn && window->guestBtn->gameObject().activeInHierarchy();
    })) << "the account window";
    ASSERT_TRUE(world->Tap(QuorSDK::QuorAccountManager::Existing()->guestBtn->gameObject().Name()));
    ASSERT_TRUE(world->RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }))
        << "the game login and the tables";
    // A first entry shows the help over the main city; the player closes it first.
    ASSERT_TRUE(world->RunUntil([] { return GameUIHelp::instance() != nullptr && GameUIHelp::instance()->IsShow(); }))
        << "the help on the first entry";
    ASSERT_EQ(world->Command("tap HelpClose"), "");
  }

  PlayerData& Player() { return *NetData::playerData; }

  ::testing::AssertionResult Answered(const std::string& what)
  {
    if (world->RunUntil([] { return !ConnectPanel::instance()->IsShow(); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no answer to " << what;
  }

  // What the text front end printed for a tap at `path`; empty when it landed.
  std::string TapAt(const engine::GameObject& object) { return world->Command("tap " + UnderUiRoot(object)); }

  static std::string UnderUiRoot(const engine::GameObject& object)
  {
    const std::string path = object.Path();
    return path.substr(path.find('/') + 1);
  }

  static std::string Message()
  {
    const ShowMessage* box = ShowMessage::instance();
    return box->IsShow() ? box->descLabe->text : "";
  }

  // The cells of the shop's second page where the tools are offered.
  static std::vector<engine::GameObject*> SecondPageTools(const GameUIShop& shop)
  {
    const engine::GameObject& pages = shop.grid->gameObject();
    return {pages.FindChild("1/2"), pages.FindChild("1/3")};
  }

  static BagInCell* Row(int templateId)
  {
    for (const auto& cell : GameUIBag::instance()->bagInCellList) {
      if (cell->gameObject().activeInHierarchy() && cell->bagInData->itemData.itemTemplateId == templateId) {
        return cell.Get();
      }
    }
    return nullptr;
  }

  std::unique_ptr<EndToEndWorld> world;
};

TEST_F(CityScreensEndToEndTest, FoodAndToolsGoIntoTheTravelBagAndTheShopSellsForTheServersFigures)
{
  const int bunsAtStart = Player().mItemDic.at(kBun).count;
  ASSERT_GT(bunsAtStart, 0);
  ASSERT_NE(Player().lumoState, LumoState::none) << "a new pet is at home";
  ASSERT_EQ(world->Command("call GameUIBag.OpenOutBag"), "");
  world->RunFrames(2);
  GameUIBag& bag = *GameUIBag::instance();
  ASSERT_EQ(bag.nowType, GameUIBag::kTravelBag);

  // Food through an empty slot.
  ASSERT_EQ(TapAt(bag.eatList[0]->gameObject()), "");
  world->RunFrames(2);
  ASSERT_NE(Row(kBun), nullptr);
  ASSERT_EQ(TapAt(Row(kBun)->gameObject()), "");
  ASSERT_TRUE(Answered("the put of a bun"));
  EXPECT_EQ(bag.eatList[0]->iconSprite->spriteName, "food_bun");
  EXPECT_EQ(Player().mBagOutDic.at(kBun), 1);
  EXPECT_EQ(Player().mItemDic.at(kBun).count, bunsAtStart - 1);

  // A tool the same way.
  ASSERT_EQ(TapAt(bag.useList[0]->gameObject()), "");
  world->RunFrames(2);
  ASSERT_NE(Row(kHat), nullptr);
  ASSERT_EQ(TapAt(Row(kHat)->gameObject()), "");
  ASSERT_TRUE(Answered("the put of the hat"));
  EXPECT_EQ(bag.useList[0]->iconSprite->spriteName, "use_hat");
  const auto pushes = world->Proxy().RequestsTo("/BabyBagPush.php");
  ASSERT_EQ(pushes.size(), 2u);
  for (const auto& push : pushes) {
    EXPECT_EQ(push.FieldNames(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum", "templateId"}));
    EXPECT_EQ(nlohmann::json::parse(push.reply).at("errCode"), 0);
  }
  ASSERT_EQ(world->Command("call GameUIBag.CloseBag"), "");

  // A second hat from the shop: two taps and a confirmation.
  ASSERT_EQ(world->Command("call GameUIShop.ButtonOpen"), "");
  world->RunFrames(3);
  GameUIShop& shop = *GameUIShop::instance();
  EXPECT_EQ(shop.zuanshiLabel->text, std::to_string(GameYTools::GetRes(GameY::ResType::Diamond)));
  const int diamonds = GameYTools::GetRes(GameY::ResType::Diamond);
  ASSERT_GE(diamonds, 60);
  ASSERT_EQ(world->Command("tap ShopRight"), "");
  world->RunFrames(45);
  engine::GameObject* hatCell = nullptr;
  for (engine::GameObject* cell : SecondPageTools(shop)) {
    if (cell->GetComponent<ShopItemCell>()->itemData.itemTemplateId == kHat) {
      hatCell = cell;
    }
  }
  ASSERT_NE(hatCell, nullptr) << "the hat is on the second page";
  ASSERT_EQ(TapAt(*hatCell), "");
  ASSERT_EQ(TapAt(*hatCell), "");
  EXPECT_EQ(Message(), "确定购买(草帽)吗？");
  ASSERT_EQ(world->Command("tap Yes"), "");
  ASSERT_TRUE(Answered("the purchase"));
  const auto buys = world->Proxy().RequestsTo("/ItemBuy.php");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0].FieldNames(),
            (std::vector<std::string>{"accountId", "session", "tLanguageEnum", "templateId", "count"}));
  const auto bought = nlohmann::json::parse(buys[0].reply);
  EXPECT_EQ(Message(), GameUIShop::kBought);
  EXPECT_EQ(Player().mItemDic.at(kHat).count, bought.at("item_change").at("count").get<int>());
  EXPECT_EQ(Player().mItemDic.at(kHat).count, 1) << "the first hat is in the bag";
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), diamonds - 60);
  EXPECT_EQ(shop.zuanshiLabel->text, std::to_string(diamonds - 60));
  ASSERT_EQ(world->Command("tap Yes"), "");

  // The tent costs more than what is left: the local check, and nothing is sent.
  ASSERT_LT(diamonds - 60, 80);
  for (engine::GameObject* cell : SecondPageTools(shop)) {
    if (cell->GetComponent<ShopItemCell>()->itemData.itemTemplateId == kTent) {
      ASSERT_EQ(TapAt(*cell), "");
      ASSERT_EQ(TapAt(*cell), "");
    }
  }
  EXPECT_EQ(Message(), GameUIShop::kTooFewDiamonds);
  world->RunFrames(10);
  EXPECT_EQ(world->Proxy().RequestsTo("/ItemBuy.php").size(), 1u);
  ASSERT_EQ(world->Command("tap Yes"), "");
  ASSERT_EQ(world->Command("call GameUIShop.ButtonClose"), "");

  // The second hat: the notice, then the server's refusal; nothing moves.
  ASSERT_EQ(world->Command("call GameUIBag.OpenOutBag"), "");
  world->RunFrames(2);
  ASSERT_EQ(TapAt(bag.useList[1]->gameObject()), "");
  world->RunFrames(2);
  ASSERT_NE(Row(kHat), nullptr);
  ASSERT_EQ(TapAt(Row(kHat)->gameObject()), "");
  EXPECT_EQ(Message(), GameUIBag::kSameToolNotice);
  ASSERT_TRUE(Answered("the second hat"));
  const auto refused = nlohmann::json::parse(world->Proxy().RequestsTo("/BabyBagPush.php").back().reply);
  ASSERT_NE(refused.at("errCode"), 0);
  EXPECT_EQ(Message(), refused.at("errMsg").get<std::string>());
  EXPECT_EQ(Player().mBagOutDic.at(kHat), 1);
  EXPECT_EQ(Player().mItemDic.at(kHat).count, 1);
}

TEST_F(CityScreensEndToEndTest, TheCollectionBookAsksOnOpeningAndOnEachPageChangeAndTheMailboxIsEmpty)
{
  ASSERT_EQ(world->Command("call GameUITujian.ButtonOpen"), "");
  ASSERT_TRUE(Answered("the collection"));
  world->RunFrames(10);
  EXPECT_EQ(world->Proxy().RequestsTo("/GetAchievement.php").size(), 1u) << "the first page-toggle event asks nothing";
  GameUITujian& book = *GameUITujian::instance();
  EXPECT_EQ(book.nowState, GameUITujian::kSpecialties);
  std::size_t shown = 0;
  for (const auto& cell : book.cellList) {
    if (cell->gameObject().activeInHierarchy()) {
      ++shown;
      EXPECT_EQ(cell->icon->spriteName, "question") << "nothing collected yet";
    }
  }
  EXPECT_EQ(shown, Player().mTechanList.size());

  ASSERT_EQ(world->Command("tap GameUITujian/Pages/0"), "");
  ASSERT_TRUE(Answered("the treasures"));
  EXPECT_EQ(world->Proxy().RequestsTo("/GetAchievement.php").size(), 2u);
  EXPECT_EQ(book.nowState, GameUITujian::kTreasures);
  const auto asked = world->Proxy().RequestsTo("/GetAchievement.php");
  EXPECT_EQ(asked[1].FieldNames(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum"}));
  ASSERT_EQ(world->Command("call GameUITujian.ButtonClose"), "");

  ASSERT_EQ(world->Command("call GameUIEmail.ButtonOpen"), "");
  world->RunFrames(2);
  EXPECT_TRUE(GameUIEmail::instance()->IsShow());
  EXPECT_TRUE(GameUIEmail::instance()->grid->GetChildList().empty());
}

}  // namespace
