// The bag screen on a scripted server: the out view's slots by kind and count, moves in and
// out of the travel bag and the desk with the request each sends and what an accepted or a
// refused reply changes, the desk-only view while the pet is away, and the plain inventory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CityScreenWorld.h"
#include "engine/ui/UILabel.h"
#include "game/city/BagInCell.h"
#include "game/city/GameUIBag.h"
#include "game/city/TableItemCell.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::CityScreenWorld;

// Plays the bag screen against a scripted server and compares three things after each step: the
// slots or rows on screen, the requests sent, and the counts in the player model. A test logs in
// with a chosen inventory, travel bag and desk, picks the container through nowType, opens a view
// and taps. A move changes the model and the slots once its reply has arrived, so the tests wait
// for the answer before they look. Screen and model are singletons, so a test with several logins
// closes the panel in between. The ids below cover the three slot kinds.
constexpr int kBun = 1101;     // food
constexpr int kApple = 1102;   // food
constexpr int kLamp = 1201;    // gadget
constexpr int kHat = 1301;     // gear of small type 3
constexpr int kScarf = 1302;   // gear of small type 3 as well
constexpr int kTent = 1401;    // gear of small type 4

// Compared as an ordered list, so a request with the right fields in another order fails too.
const std::vector<std::string> kCommonThenTemplate = {"accountId", "session", "tLanguageEnum", "templateId"};

// Brings a list of units into the form of the model's dictionaries: {1101, 1101, 1102} becomes
// {1101: 2, 1102: 1}. An id that does not occur gets no entry, which matches a model that drops a
// container entry at 0.
std::map<int, int> Counted(const std::vector<int>& ids)
{
  std::map<int, int> counts;
  for (const int id : ids) {
    ++counts[id];
  }
  return counts;
}

// Bag() and Player() look their object up at each call, so no test carries a player reference
// across a second login. The helpers below turn slots and rows into plain strings that a failed
// check can print.
class GameUIBagTest : public ::testing::Test, public CityScreenWorld {
protected:
  GameUIBag& Bag() { return *GameUIBag::instance(); }
  PlayerData& Player() { return *NetData::playerData; }

  // The sprite names of the slots of one kind, in order.
  static std::vector<std::string> SlotSprites(const std::vector<engine::Ref<TableItemCell>>& slots)
  {
    std::vector<std::string> names;
    for (const auto& slot : slots) {
      names.push_back(slot->iconSprite->spriteName);
    }
    return names;
  }

  // Builds the expected row of slots: each name repeated by its count, then empty sprites up to
  // the slot number, and a cut if there are too many. {{"food_bun", 4}} with 6 slots gives four
  // buns and two empties. Names come out in alphabetical order, the map's order, while the screen
  // sorts by template id. A row that mixes items, such as buns before apples, is therefore written
  // out by hand.
  static std::vector<std::string> Sprites(std::map<std::string, int> counts, std::size_t slots)
  {
    std::vector<std::string> names;
    for (const auto& [name, count] : counts) {
      names.insert(names.end(), static_cast<std::size_t>(count), name);
    }
    // The maximum keeps this step from cutting, so it can only pad; the next line does the
    // cutting.
    names.resize(std::max(names.size(), slots), TableItemCell::kEmptySprite);
    names.resize(slots);
    return names;
  }

  // The inventory rows shown: (name, count) as their labels read.
  std::vector<std::pair<std::string, std::string>> ShownRows()
  {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& cell : Bag().bagInCellList) {
      // Needs the parents to be active as well, so rows in a closed inventory view do not count as
      // shown.
      if (cell->gameObject().activeInHierarchy()) {
        rows.emplace_back(cell->nameLabel->text, cell->countLabel->text);
      }
    }
    return rows;
  }

  // Finds the row to tap by item rather than by position, so a test does not depend on the order
  // of the list. The result is null when the item is not shown, and the cell stays owned by the
  // list.
  BagInCell* ShownRow(int templateId)
  {
    for (const auto& cell : Bag().bagInCellList) {
      if (cell->gameObject().activeInHierarchy() && cell->bagInData->itemData.itemTemplateId == templateId) {
        return cell.Get();
      }
    }
    return nullptr;
  }
};

TEST_F(GameUIBagTest, SlotsShowOneUnitEachAndUnitsBeyondTheSlotsStayCounted)
{
  struct Case {
    const char* name;
    std::vector<int> bag;
    std::vector<std::string> eat, use, func;
  };
  const std::vector<Case> cases = {
      {"four of one food fill four food slots", {kBun, kBun, kBun, kBun},
       Sprites({{"food_bun", 4}}, 6), Sprites({}, 3), Sprites({}, 3)},
      {"eight units for six food slots", {kBun, kBun, kBun, kBun, kBun, kApple, kApple, kApple},
       // by template id: the five buns first, then the first apple
       {"food_bun", "food_bun", "food_bun", "food_bun", "food_bun", "food_apple"}, Sprites({}, 3), Sprites({}, 3)},
      {"each kind in its own row", {kHat, kLamp, kLamp, kBun},
       Sprites({{"food_bun", 1}}, 6), Sprites({{"use_hat", 1}}, 3), Sprites({{"func_lamp", 2}}, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last list fills the travel bag; the single bun is in the inventory and must not turn up
    // in the slots.
    LogIn(LoginReply(100, {{kBun, 1}}, c.bag));
    Bag().nowType = GameUIBag::kTravelBag;
    Bag().OpenOutBag();
    RunFrames(2);
    EXPECT_EQ(SlotSprites(Bag().eatList), c.eat);
    EXPECT_EQ(SlotSprites(Bag().useList), c.use);
    EXPECT_EQ(SlotSprites(Bag().funcList), c.func);
    // In the second case the row has room for six units, yet the model still holds all eight:
    // {1101: 5, 1102: 3}.
    EXPECT_EQ(Player().mBagOutDic, Counted(c.bag));
    Bag().ButtonClose();
  }
}

// Follows a take-out from the tap to the accepted reply. The wait panel covers the time between,
// and the unit moves from the bag to the inventory when the answer is in: the inventory goes from
// 2 buns to 3.
TEST_F(GameUIBagTest, TakingTheLastUnitOutEmptiesItsSlotOnceTheServerAccepted)
{
  LogIn(LoginReply(100, {{kBun, 2}}, {kBun}));
  Bag().nowType = GameUIBag::kTravelBag;
  Bag().OpenOutBag();
  RunFrames(2);
  ASSERT_EQ(Bag().eatList[0]->iconSprite->spriteName, "food_bun");

  // A tap on a filled slot asks the server to take the unit out; on an empty slot the same tap
  // opens the inventory.
  ASSERT_TRUE(TapObject(Bag().eatList[0]->gameObject()));
  EXPECT_TRUE(WaitPanelShown());
  EXPECT_EQ(Bag().eatList[0]->iconSprite->spriteName, "food_bun") << "nothing changes before the reply";
  ASSERT_TRUE(RunUntilAnswered("the take-out reply"));

  const auto sent = RequestsTo("/BabyBagPop.php");
  // An assertion rather than an expectation, because the lines after it index the first request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/BabyBagPop.php") << "sent without a final ?";
  EXPECT_EQ(sent[0].FieldNames(), kCommonThenTemplate);
  EXPECT_EQ(sent[0].Field("accountId"), "7");
  EXPECT_EQ(sent[0].Field("session"), "sess-7");
  EXPECT_EQ(sent[0].Field("templateId"), "1101");
  EXPECT_EQ(Bag().eatList[0]->iconSprite->spriteName, TableItemCell::kEmptySprite);
  // The entry itself has to be gone, so the test counts keys instead of reading a value of 0.
  EXPECT_EQ(Player().mBagOutDic.count(kBun), 0u) << "the entry goes at 0";
  EXPECT_EQ(Player().mItemDic.at(kBun).count, 3);
}

// Covers the way in: an empty slot opens the inventory limited to that slot's kind, a tap on a row
// sends the put, and the accepted reply leads back to the out view with the slot filled.
TEST_F(GameUIBagTest, AnEmptySlotOpensItsKindOnlyAndAPutGoesBackToTheFilledSlot)
{
  LogIn(LoginReply(100, {{kBun, 2}, {kApple, 1}, {kHat, 1}, {kLamp, 0}}));
  Bag().nowType = GameUIBag::kTravelBag;
  Bag().OpenOutBag();
  RunFrames(2);
  ASSERT_TRUE(TapObject(Bag().eatList[0]->gameObject()));
  RunFrames(2);
  EXPECT_TRUE(Bag().bagInObj->activeSelf());
  EXPECT_FALSE(Bag().bagOutObj->activeSelf());
  // Marks the list as opened for a put. With this flag set a tap on a row sends a request; in the
  // plain inventory it is false and the tap just selects.
  EXPECT_TRUE(Bag().iUp);
  // Food only, and only what the player has: the lamp with a count of 0 is not listed.
  const std::vector<std::pair<std::string, std::string>> food = {{"包子", "2"}, {"红苹果", "1"}};
  EXPECT_EQ(ShownRows(), food);
  EXPECT_TRUE(Requests().empty());

  BagInCell* apple = ShownRow(kApple);
  ASSERT_NE(apple, nullptr);
  ASSERT_TRUE(TapObject(apple->gameObject()));
  ASSERT_TRUE(RunUntilAnswered("the put reply"));
  const auto sent = RequestsTo("/BabyBagPush.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/BabyBagPush.php");
  EXPECT_EQ(sent[0].FieldNames(), kCommonThenTemplate);
  EXPECT_EQ(sent[0].Field("templateId"), "1102");
  // The inventory keeps its entry at 0, unlike the bag and desk dictionaries, where the entry
  // disappears. That is why at() can be used here.
  EXPECT_EQ(Player().mItemDic.at(kApple).count, 0);
  EXPECT_EQ(Player().mBagOutDic.at(kApple), 1);
  EXPECT_TRUE(Bag().bagOutObj->activeSelf()) << "back to the out view";
  EXPECT_EQ(Bag().eatList[0]->iconSprite->spriteName, "food_apple");
}

TEST_F(GameUIBagTest, TheDeskTakesAndGivesThroughItsOwnRequests)
{
  // The third list is the travel bag and the fourth the desk, so the lamp starts on the desk.
  LogIn(LoginReply(100, {{kBun, 1}}, {}, {kLamp}));
  Bag().nowType = GameUIBag::kDesk;
  Bag().OpenOutBag();
  RunFrames(2);
  ASSERT_EQ(Bag().funcList[0]->iconSprite->spriteName, "func_lamp");
  ASSERT_TRUE(TapObject(Bag().funcList[0]->gameObject()));
  ASSERT_TRUE(RunUntilAnswered("the desk take-out"));
  // The desk has no food, so this slot is empty and the tap opens the inventory for a put.
  ASSERT_TRUE(TapObject(Bag().eatList[0]->gameObject()));
  RunFrames(2);
  ASSERT_TRUE(TapObject(ShownRow(kBun)->gameObject()));
  ASSERT_TRUE(RunUntilAnswered("the desk put"));

  std::vector<std::string> targets;
  for (const auto& request : Requests()) {
    targets.push_back(request.target);
    EXPECT_EQ(request.FieldNames(), kCommonThenTemplate);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"/DeskPop.php", "/DeskPush.php"}));
  EXPECT_EQ(Player().mTableDic, (std::map<int, int>{{kBun, 1}}));
  EXPECT_TRUE(Player().mBagOutDic.empty()) << "the travel bag is not touched";
  // The login listed no lamp in the inventory, so its count of 1 comes from the take-out.
  EXPECT_EQ(Player().mItemDic.at(kLamp).count, 1);
  EXPECT_EQ(Player().mItemDic.at(kBun).count, 0);
}

TEST_F(GameUIBagTest, WhileThePetTravelsTheOutViewShowsTheDeskOnly)
{
  // The final argument says that the pet is away. The test then asks for the travel bag and
  // expects the screen to switch itself to the desk.
  LogIn(LoginReply(100, {}, {kBun}, {kLamp}, true));
  Bag().nowType = GameUIBag::kTravelBag;
  Bag().OpenOutBag();
  RunFrames(2);
  EXPECT_EQ(Bag().nowType, GameUIBag::kDesk);
  EXPECT_FALSE(Bag().bagTogo->gameObject().activeSelf());
  EXPECT_TRUE(Bag().tableTogo->value);
  EXPECT_EQ(SlotSprites(Bag().funcList), Sprites({{"func_lamp", 1}}, 3));
  EXPECT_EQ(SlotSprites(Bag().eatList), Sprites({}, 6)) << "the bun is in the travel bag, not on the desk";

  // Home again: the travel bag can be chosen, and the desk stays the choice until it is.
  Bag().ButtonClose();
  // The same contents without the travel flag. The switch to the desk was stored in nowType, so
  // opening again does not bring back the earlier choice; it takes a tap on the travel bag's
  // toggle.
  LogIn(LoginReply(100, {}, {kBun}, {kLamp}));
  Bag().OpenOutBag();
  RunFrames(2);
  EXPECT_TRUE(Bag().bagTogo->gameObject().activeSelf());
  EXPECT_EQ(Bag().nowType, GameUIBag::kDesk);
  ASSERT_TRUE(TapObject(Bag().bagTogo->gameObject()));
  RunFrames(1);
  EXPECT_EQ(Bag().nowType, GameUIBag::kTravelBag);
  EXPECT_EQ(SlotSprites(Bag().eatList), Sprites({{"food_bun", 1}}, 6));
}

TEST_F(GameUIBagTest, APlainInventoryTapSendsNothingAndItsCloseClosesThePanel)
{
  LogIn(LoginReply(100, {{kBun, 2}, {kHat, 1}, {kLamp, 1}}));
  // A put left without its close button (the panel closed from elsewhere) leaves its
  // kind fixed; the plain list opened next still offers every kind.
  Bag().OpenBagInSingle(ItemBigTypeEnum::eat);
  Bag().ButtonClose();
  Bag().OpenBagIn();
  RunFrames(2);
  EXPECT_TRUE(Bag().IsShow());
  EXPECT_FALSE(Bag().iUp);
  EXPECT_EQ(Bag().bagInType, ItemBigTypeEnum::eat);
  ASSERT_NE(ShownRow(kBun), nullptr);
  // The same tap that sends a put elsewhere must here do no more than set selectId. The frames
  // after it give an unwanted request time to appear.
  ASSERT_TRUE(TapObject(ShownRow(kBun)->gameObject()));
  RunFrames(5);
  EXPECT_EQ(Bag().selectId, kBun);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(WaitPanelShown());

  // Every kind can be chosen here.
  ASSERT_TRUE(TapObject(Bag().toggleInList[1]->gameObject()));
  RunFrames(1);
  EXPECT_EQ(Bag().bagInType, ItemBigTypeEnum::use);
  // The hat is the one item of this kind in the inventory, so the bun and the lamp must have gone
  // from the rows.
  EXPECT_EQ(ShownRows(), (std::vector<std::pair<std::string, std::string>>{{"草帽", "1"}}));

  ASSERT_TRUE(Tap("BagInClose"));
  EXPECT_FALSE(Bag().IsShow());
}

// Hat and scarf share small type 3, the tent has type 4. The client warns about a second tool of
// one type but leaves the decision to the server, so a put that draws the notice is still sent and
// its refusal must leave every count alone.
TEST_F(GameUIBagTest, ASecondToolOfTheSameKindShowsTheNoticeThenTheServersRefusal)
{
  LogIn(LoginReply(100, {{kScarf, 1}, {kTent, 1}}, {kHat}, {kHat}));
  // The scripted refusal holds for each later put into the travel bag too, so the tent is also
  // refused although it draws no notice. Puts on the desk use another path and are accepted.
  Answer("/BabyBagPush.php", R"({"errCode":14,"errMsg":"Only one tool of the same kind can be carried at a time."})");
  Bag().nowType = GameUIBag::kTravelBag;
  Bag().OpenOutBag();
  RunFrames(2);
  // The hat fills slot 0, so slot 1 is the first empty one and opens the list of tools.
  ASSERT_TRUE(TapObject(Bag().useList[1]->gameObject()));
  RunFrames(2);
  ASSERT_TRUE(TapObject(ShownRow(kScarf)->gameObject()));
  // The notice is there right after the tap, before an answer could arrive; the refusal then
  // replaces its text.
  EXPECT_EQ(MessageText(), GameUIBag::kSameToolNotice);
  EXPECT_EQ(ShowMessage::instance()->tittleLabel->text, GameUIBag::kNoticeTitle);
  ASSERT_TRUE(RunUntilAnswered("the refusal"));
  EXPECT_EQ(MessageText(), "Only one tool of the same kind can be carried at a time.");
  // The server's message has no title, so the notice's title must be cleared and not stay above
  // it.
  EXPECT_EQ(ShowMessage::instance()->tittleLabel->text, "");
  EXPECT_EQ(RequestsTo("/BabyBagPush.php").size(), 1u) << "the notice does not stop the request";
  EXPECT_EQ(Player().mItemDic.at(kScarf).count, 1);
  EXPECT_EQ(Player().mBagOutDic, (std::map<int, int>{{kHat, 1}}));
  EXPECT_TRUE(Bag().bagInObj->activeSelf()) << "the view stays as it was";
  // Closes the message, so that an empty MessageText() after the next tap proves that no new
  // notice came up.
  ShowMessage::instance()->ComfirmBtn();

  // A tool of another kind, and the desk, which is not carried, give no notice.
  ASSERT_TRUE(TapObject(ShownRow(kTent)->gameObject()));
  EXPECT_EQ(MessageText(), "");
  ASSERT_TRUE(RunUntilAnswered("the refusal of the tent"));
  ShowMessage::instance()->ComfirmBtn();
  Bag().CloseBagIn();
  // The desk already holds a hat as well, so the scarf makes a pair of the same small type here
  // too, and still no notice is due.
  Bag().nowType = GameUIBag::kDesk;
  Bag().OpenBagInSingle(ItemBigTypeEnum::use);
  RunFrames(2);
  ASSERT_TRUE(TapObject(ShownRow(kScarf)->gameObject()));
  EXPECT_EQ(MessageText(), "");
  ASSERT_TRUE(RunUntilAnswered("the desk put"));
  EXPECT_EQ(Player().mTableDic, (std::map<int, int>{{kHat, 1}, {kScarf, 1}}));
}

TEST_F(GameUIBagTest, ARefusalKeepsTheCountsAndNoReplyOnlyClosesTheWaitPanel)
{
  LogIn(LoginReply(100, {}, {kBun}));
  Answer("/BabyBagPop.php", R"({"errCode":3,"errMsg":"This item is not there."})");
  Bag().nowType = GameUIBag::kTravelBag;
  Bag().OpenOutBag();
  RunFrames(2);
  ASSERT_TRUE(TapObject(Bag().eatList[0]->gameObject()));
  ASSERT_TRUE(RunUntilAnswered("the refusal"));
  EXPECT_EQ(MessageText(), "This item is not there.");
  EXPECT_EQ(Player().mBagOutDic, (std::map<int, int>{{kBun, 1}}));
  EXPECT_EQ(Bag().eatList[0]->iconSprite->spriteName, "food_bun");
  // The next part expects an empty message text, so the refusal has to be closed first.
  ShowMessage::instance()->ComfirmBtn();

  // A server that cannot be reached: the wait panel closes, nothing is shown or changed.
  NetData::basicUrl = "http://127.0.0.1:1";
  // The refusal left the bun in its slot, so the tap sends another take-out, this time to an
  // address that does not answer.
  ASSERT_TRUE(TapObject(Bag().eatList[0]->gameObject()));
  ASSERT_TRUE(RunUntilAnswered("the failed request"));
  EXPECT_EQ(MessageText(), "");
  EXPECT_EQ(Player().mBagOutDic, (std::map<int, int>{{kBun, 1}}));
}

}  // namespace
