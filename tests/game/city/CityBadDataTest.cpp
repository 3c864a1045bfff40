// Bad server data for the bag, the shop and the collection book: a body that is not JSON, a
// reply that lacks what it must carry, ids the tables do not know. Each is logged, the wait
// panel closes, the model keeps what it had (but for what the reply could say), and the
// screen takes its next request as if nothing had happened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CityScreenWorld.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIShop.h"
#include "game/city/GameUITujian.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/screens/GameYTools.h"

namespace {

using lumo::test::CityScreenWorld;

constexpr int kBun = 1101;

class CityBadDataTest : public ::testing::Test, public CityScreenWorld {
protected:
  PlayerData& Player() { return *NetData::playerData; }
  // Whether a line logged since the last MarkLog holds `part`.
  bool Logged(const std::string& part) const
  {
    const auto& lines = log.Lines();
    for (std::size_t i = logMark_; i < lines.size(); ++i) {
      if (lines[i].find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  void MarkLog() { logMark_ = log.Lines().size(); }

private:
  std::size_t logMark_ = 0;
};

TEST_F(CityBadDataTest, ABrokenReplyIsLoggedClosesTheWaitPanelAndChangesNothing)
{
  struct Case {
    const char* name;
    const char* path;
    const char* body;
    const char* logged;
    std::function<void()> send;
  };
  const auto buy = [] {
    GameUIShop::instance()->selectItem = NetData::playerData->mItemDic.at(kBun);
    GameUIShop::instance()->SendBuyItem();
  };
  const auto pop = [] {
    GameUIBag::instance()->selectId = kBun;
    GameUIBag::instance()->SendItemAtBabybag();
  };
  const auto collect = [] { GameUITujian::instance()->GetInfo(); };
  const std::vector<Case> cases = {
      {"shop: not JSON", "/ItemBuy.php", "<html>502</html>", "BuyItemJson", buy},
      {"shop: accepted without the change", "/ItemBuy.php", R"({"errCode":0,"now_diamond":5})", "item_change", buy},
      {"shop: a count that is text", "/ItemBuy.php",
       R"({"errCode":0,"item_change":{"templateId":1101,"count":"7"},"now_diamond":5})", "BuyItemJson", buy},
      {"bag: no errCode", "/BabyBagPop.php", R"({"errMsg":"?"})", "errCode", pop},
      {"bag: not JSON", "/BabyBagPop.php", "", "errorCodeJson", pop},
      {"collection: accepted without items", "/GetAchievement.php", R"({"errCode":0})", "items", collect},
      {"collection: items not a list", "/GetAchievement.php", R"({"errCode":0,"items":1701})", "TujianJson", collect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogIn(LoginReply(100, {{kBun, 3}}, {kBun}));
    MarkLog();
    Answer(c.path, c.body);
    c.send();
    ASSERT_TRUE(RunUntilAnswered(c.path));
    EXPECT_FALSE(WaitPanelShown());
    EXPECT_TRUE(Logged(c.logged)) << "the log names what failed";
    EXPECT_EQ(Player().mItemDic.at(kBun).count, 3);
    EXPECT_EQ(Player().mBagOutDic.at(kBun), 1);
    EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 100);
    EXPECT_FALSE(Player().mItemDic.at(1701).iCollection);

    // Still usable: the same request with a good answer goes through.
    Answer(c.path, std::string(c.path) == "/ItemBuy.php"
                       ? R"({"errCode":0,"item_change":{"templateId":1101,"count":4},"now_diamond":90})"
                       : R"({"errCode":0,"items":[]})");
    c.send();
    ASSERT_TRUE(RunUntilAnswered(std::string("a good answer after ") + c.name));
    EXPECT_EQ(RequestsTo(c.path).size() % 2, 0u);
  }
}

TEST_F(CityBadDataTest, UnknownIdsAreLoggedAndSkippedAndTheRestOfTheReplyHolds)
{
  LogIn(LoginReply(100, {{kBun, 3}}));
  Answer("/GetAchievement.php", R"({"errCode":0,"items":[999999,1701]})");
  GameUITujian::instance()->ButtonOpen();
  ASSERT_TRUE(RunUntilAnswered("the collection"));
  EXPECT_TRUE(Logged("unknown item 999999"));
  EXPECT_TRUE(Player().mItemDic.at(1701).iCollection);
  EXPECT_EQ(Player().mItemDic.count(999999), 0u) << "no item is made up for an unknown id";

  // The server charged the diamonds whatever it named.
  Answer("/ItemBuy.php", R"({"errCode":0,"item_change":{"templateId":999999,"count":1},"now_diamond":90})");
  GameUIShop::instance()->selectItem = Player().mItemDic.at(kBun);
  GameUIShop::instance()->SendBuyItem();
  ASSERT_TRUE(RunUntilAnswered("the purchase"));
  EXPECT_TRUE(Logged("unknown item 999999"));
  EXPECT_EQ(Player().mItemDic.at(kBun).count, 3);
  EXPECT_EQ(GameYTools::GetRes(GameY::ResType::Diamond), 90);

  // A container entry the item table lacks (a login reply naming it) is left out of the slots.
  LogIn(LoginReply(100, {}, {kBun, 999999}));
  GameUIBag::instance()->nowType = GameUIBag::kTravelBag;
  GameUIBag::instance()->OpenOutBag();
  RunFrames(2);
  EXPECT_TRUE(Logged("no item 999999"));
  EXPECT_EQ(GameUIBag::instance()->eatDataList.size(), 1u);
}

}  // namespace
