// The main city: its entry (park first, the help once per device, the volumes), the travel
// poll on engine time and what its replies do, the application pause, and the log-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/city/CityWorld.h"
#include "game/city/ShowTipsPanel.h"
#include "game/core/GameControl.h"
#include "game/core/SaveManager.h"
#include "game/startup/MainCityLink.h"

namespace {

using lumo::test::CityWorld;
using nlohmann::json;

class MainCityTest : public ::testing::Test, public CityWorld {
protected:
  MainCityTest()
  {
    LogIn();
    Reply("/TravelUpdate.php", LoginReply().dump());
  }

  std::size_t Polls() { return PostsTo("/TravelUpdate.php").size(); }

  // Engine time passes until just before and just after `seconds`: the poll goes only then,
  // and its reply is handled.
  ::testing::AssertionResult PollComesAfter(double seconds)
  {
    const std::size_t before = Polls();
    EngineSeconds(seconds - 0.05);
    if (Sending()) {
      return ::testing::AssertionFailure() << "a poll before " << seconds << " s";
    }
    EngineSeconds(0.1);
    if (!Sending()) {
      return ::testing::AssertionFailure() << "no poll " << seconds << " s on";
    }
    if (auto replied = Replied("the poll's reply"); !replied) {
      return replied;
    }
    if (Polls() != before + 1) {
      return ::testing::AssertionFailure() << Polls() - before << " polls reached the server";
    }
    return ::testing::AssertionSuccess();
  }

  // Two minutes of engine time bring no poll.
  ::testing::AssertionResult NoMorePolls()
  {
    const std::size_t before = Polls();
    EngineSeconds(120);
    if (Sending() || Polls() != before) {
      return ::testing::AssertionFailure() << "another poll";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(MainCityTest, TheEntryOpensTheParkAndTheHelpOnlyOnTheFirstEntryOfADevice)
{
  City().ButtonOpen();
  EXPECT_TRUE(Shown("MainCity"));
  EXPECT_TRUE(Shown("GameUIPark")) << "the park is the first screen";
  EXPECT_FALSE(Shown("GameUIHome"));
  EXPECT_TRUE(Shown("GameUIHelp"));
  EXPECT_EQ(SaveManager::LoadInt("teach"), 1);
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music1"), 1.0f);
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music2"), 1.0f);

  ASSERT_TRUE(Command("tap HelpClose").empty());
  EXPECT_FALSE(Shown("GameUIHelp"));
  SaveManager::Save("music1", 0.25f);
  City().OpenHome();
  City().ButtonOpen();
  EXPECT_FALSE(Shown("GameUIHelp")) << "the help shows once per device";
  EXPECT_TRUE(Shown("GameUIPark"));
  EXPECT_FALSE(Shown("GameUIHome")) << "the function screens are closed first";
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music1"), 0.25f) << "stored volumes are kept";
}

TEST_F(MainCityTest, ThePollGoesSixtySecondsAfterTheEntryAndAgainAfterEachUnchangedReply)
{
  City().ButtonOpen();
  ASSERT_TRUE(PollComesAfter(60));
  const auto polls = PostsTo("/TravelUpdate.php");
  EXPECT_EQ(polls[0].target, NetPath::kTravelUpdate);
  EXPECT_EQ(polls[0].fields, (lumo::test::FormFields{{"accountId", "77"},
                                                     {"session", "city-session-8086"},
                                                     {"tLanguageEnum", polls[0].Value("tLanguageEnum")}}));
  EXPECT_FALSE(polls[0].Value("tLanguageEnum").empty());
  EXPECT_FALSE(ConnectPanel::instance()->IsShow()) << "the poll shows no wait panel";
  ASSERT_TRUE(PollComesAfter(60));
  ASSERT_TRUE(PollComesAfter(60));
  EXPECT_FALSE(log.Contains("city-session-8086")) << "the session never reaches the log";
}

TEST_F(MainCityTest, AnUnchangedStateKeepsTheSnapshotEvenWhenOtherMembersDiffer)
{
  const auto snapshot = GameUILogin::loginData;
  Reply("/TravelUpdate.php", LoginReply(json::array({Clover(9, 2, 0)}), {{"babyName", "Other"}}).dump());
  City().ButtonOpen();
  ASSERT_TRUE(PollComesAfter(60));
  EXPECT_EQ(GameUILogin::loginData, snapshot);
  EXPECT_EQ(GameUILogin::loginData->account->babyName, "Lumo");
  EXPECT_FALSE(Message().IsShow());
}

// A missing reply, a refusal and a reply that does not read all end the poll; only the
// refusal shows something, and the player can go on.
TEST_F(MainCityTest, AFailedPollEndsThePolling)
{
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"no reply", "{}", 500, nullptr},
      {"refusal", R"({"errCode": 9, "errMsg": "请重新登录"})", 200, "请重新登录"},
      {"not JSON", "<html>busy</html>", 200, nullptr},
      {"no account", R"({"errCode": 0})", 200, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Message().ButtonClose();
    Reply("/TravelUpdate.php", c.body, c.status);
    City().ButtonOpen();
    ASSERT_TRUE(PollComesAfter(60));
    EXPECT_EQ(Message().IsShow(), c.message != nullptr);
    if (c.message != nullptr) {
      EXPECT_EQ(Message().descLabe->text, c.message);
      EXPECT_EQ(Message().tittleLabel->text, "");
    }
    EXPECT_TRUE(NoMorePolls());
    EXPECT_TRUE(Shown("GameUIPark")) << "the screen stays";
  }
  EXPECT_TRUE(log.Contains("LoginData")) << "the reply that did not read is logged by its record";
}

TEST_F(MainCityTest, ThePetLeavingReplacesTheSnapshotKeepsCloversAndDiamondsAddedAndAsksToReloadOnce)
{
  LogIn(LoginReply(json::array({Clover(1, 1, 10), Clover(2, 2, 20)})));
  json left = LoginReply(json::array({Clover(5, 1, 0)}), {{"inTravel", "1"}, {"babyName", "Mimi"}});
  left["travel"] = {{"path", "200000,200003,200000"}, {"thisPointId", 200000}};
  left["diamondAdd"] = 0;
  Reply("/TravelUpdate.php", left.dump());
  City().ButtonOpen();
  // Set after the entry: the start-up tips would have told of it (and cleared it) at once.
  GameUILogin::loginData->diamondAdd = 7;
  ASSERT_TRUE(PollComesAfter(60));

  const LoginData& snapshot = *GameUILogin::loginData;
  EXPECT_EQ(snapshot.account->inTravel, "1");
  EXPECT_EQ(snapshot.account->babyName, "Mimi");
  ASSERT_EQ(snapshot.farm.size(), 2u) << "the old clovers are kept";
  EXPECT_EQ(snapshot.farm[1].id, 2);
  EXPECT_EQ(snapshot.diamondAdd, 7);
  EXPECT_EQ(NetData::playerData->accountData->inTravel, "0") << "the model waits for the reload";
  EXPECT_TRUE(Park().iShowRelogin);
  ASSERT_TRUE(Message().IsShow());
  EXPECT_EQ(Message().tittleLabel->text, "温馨提示");
  EXPECT_EQ(Message().descLabe->text, "Mimi外出旅行了");
  EXPECT_FALSE(Message().noBtn->activeSelf()) << "a message that can only be confirmed";
  EXPECT_TRUE(NoMorePolls()) << "a change ends the polling";

  // A second change while the message is up replaces the snapshot again and shows nothing new.
  json home = LoginReply({}, {{"inTravel", "1"}, {"babyName", "Other"}});
  Reply("/TravelUpdate.php", home.dump());
  City().RefrshAllData();
  ASSERT_TRUE(PollComesAfter(0.1));
  EXPECT_EQ(GameUILogin::loginData->account->babyName, "Other");
  EXPECT_EQ(Message().descLabe->text, "Mimi外出旅行了");
}

TEST_F(MainCityTest, ThePetComingHomeAsksToReloadWithItsName)
{
  LogIn(LoginReply({}, {{"inTravel", "1"}}));
  Reply("/TravelUpdate.php", LoginReply({}, {{"inTravel", "0"}, {"babyName", "Bo"}}).dump());
  City().ButtonOpen();
  ASSERT_TRUE(PollComesAfter(60));
  ASSERT_TRUE(Message().IsShow());
  EXPECT_EQ(Message().descLabe->text, "Bo好像已经回家了");
  EXPECT_TRUE(Park().iShowRelogin);
}

// The homecoming reply is the one that brings the journey's news (the server counts them seen
// once it sent it): what the old snapshot has not told yet is added to it, never put in its
// place, so neither the gift the pet brings nor one still untold from the login is lost.
TEST_F(MainCityTest, ThePetComingHomeKeepsTheNewsItBringsAndTheUntoldOnesOfTheLogin)
{
  json login = LoginReply(json::array({Clover(1, 1, 10)}), {{"inTravel", "1"}});
  login["inTravel_old"] = 1;
  login["item"] = {{{"templateId", 1801}, {"count", 1}, {"notReadCount", 1}},
                   {{"templateId", 1101}, {"count", 2}, {"notReadCount", 0}}};
  login["postCard"] = {{{"id", 4}, {"templateId", 300001}, {"read", 0}, {"pointId", 200001}},
                       {{"id", 5}, {"templateId", 300002}, {"read", 0}, {"pointId", 200002}}};
  LogIn(login);
  City().ButtonOpen();
  // The player was told of card 4 only; the rest of the login's news is untold (the tips
  // would have told of the diamonds at once, so they are set now).
  (*GameUILogin::loginData->postCard)[0].read = 1;
  GameUILogin::loginData->diamondAdd = 3;

  json home = LoginReply(json::array({Clover(1, 1, 0)}), {{"inTravel", "0"}});
  home["diamondAdd"] = 12;
  home["inTravel_old"] = 0;
  home["item"] = {{{"templateId", 1801}, {"count", 2}, {"notReadCount", 1}},
                  {{"templateId", 1101}, {"count", 2}, {"notReadCount", 0}},
                  {{"templateId", 1802}, {"count", 1}, {"notReadCount", 1}}};
  home["postCard"] = {{{"id", 4}, {"templateId", 300001}, {"read", 1}, {"pointId", 200001}},
                      {{"id", 5}, {"templateId", 300002}, {"read", 1}, {"pointId", 200002}},
                      {{"id", 6}, {"templateId", 300003}, {"read", 0}, {"pointId", 200003}}};
  Reply("/TravelUpdate.php", home.dump());
  ASSERT_TRUE(PollComesAfter(60));

  const LoginData& snapshot = *GameUILogin::loginData;
  EXPECT_EQ(snapshot.account->inTravel, "0");
  EXPECT_EQ(snapshot.diamondAdd, 15) << "the gift it brought and the login's, still untold";
  EXPECT_EQ(snapshot.inTravel_old, 1) << "the player was told it is away: the tips will say it came home";
  ASSERT_EQ(snapshot.item.size(), 3u);
  EXPECT_EQ(snapshot.item[0].notReadCount, 2);
  EXPECT_EQ(snapshot.item[1].notReadCount, 0);
  EXPECT_EQ(snapshot.item[2].notReadCount, 1);
  ASSERT_EQ(snapshot.postCard->size(), 3u);
  EXPECT_EQ((*snapshot.postCard)[0].read, 1) << "told at the login";
  EXPECT_EQ((*snapshot.postCard)[1].read, 0) << "not told yet";
  EXPECT_EQ((*snapshot.postCard)[2].read, 0);
  ASSERT_EQ(snapshot.farm.size(), 1u);
  EXPECT_EQ(snapshot.farm[0].farm_time, kNow - 10) << "the clovers of the old snapshot";
}

// A reload opens the city twice, first on a model the tables have not completed (the pet away
// whatever the account says): the tips wait for the complete one, or the change and the
// diamond gift would be told to nobody and be gone by the time the city is shown.
TEST_F(MainCityTest, AReloadTellsTheTravelChangeAndTheDiamondsOnceTheTablesCompleteTheModel)
{
  struct Case {
    const char* inTravel;
    int toldAway;
    const char* told;
  };
  for (const Case& c : {Case{"1", 0, "Lumo出去旅行了！"}, Case{"0", 1, "Lumo回到家了！！"}}) {
    SCOPED_TRACE(c.told);
    json snapshot = LoginReply({}, {{"inTravel", c.inTravel}});
    snapshot["inTravel_old"] = c.toldAway;
    snapshot["diamondAdd"] = 9;
    LogIn(snapshot);
    NetData::playerData = PlayerData::FromLogin(*GameUILogin::loginData);

    City().ButtonOpen();
    EXPECT_FALSE(ShowTipsPanel::instance()->IsShow());
    EXPECT_EQ(GameUILogin::loginData->inTravel_old, c.toldAway);
    EXPECT_EQ(GameUILogin::loginData->diamondAdd, 9);

    NetData::playerData->lumoState = c.inTravel == std::string("1") ? LumoState::none : LumoState::kanshu;
    NetData::playerData->tablesApplied = true;
    City().ButtonOpen();
    ShowTipsPanel& tips = *ShowTipsPanel::instance();
    ASSERT_TRUE(tips.IsShow());
    EXPECT_EQ(tips.tipsLabel->text, c.told);
    tips.ShowTips();
    ASSERT_TRUE(tips.moneyObj->activeSelf());
    EXPECT_EQ(tips.moneyLabel->text, "9");
    tips.ButtonClose();
  }
}

TEST_F(MainCityTest, AnyOtherPairOfTravelFlagsReplacesTheSnapshotWithoutAMessage)
{
  Reply("/TravelUpdate.php", LoginReply({}, {{"inTravel", "2"}}).dump());
  City().ButtonOpen();
  ASSERT_TRUE(PollComesAfter(60));
  EXPECT_EQ(GameUILogin::loginData->account->inTravel, "2");
  EXPECT_FALSE(Message().IsShow());
  EXPECT_FALSE(Park().iShowRelogin);
}

TEST_F(MainCityTest, APauseBringsAPollATenthOfASecondAfterTheGameComesBackOnlyWhileTheCityIsShown)
{
  SaveManager::Save("teach", 1);
  City().ButtonOpen();
  EngineSeconds(30);
  engine.SetPaused(true);
  // Engine time stands still in the background: no poll, however long it lasts.
  Seconds(300);
  EXPECT_FALSE(Sending());
  EXPECT_EQ(Polls(), 0u);
  engine.SetPaused(false);
  ASSERT_TRUE(PollComesAfter(0.1));
  ASSERT_TRUE(PollComesAfter(60)) << "then every minute again";

  City().ButtonClose();
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_TRUE(NoMorePolls()) << "a hidden city does not poll";
}

TEST_F(MainCityTest, TheLogOutDropsThePlayerAndGoesBackToTheLoginScene)
{
  City().ButtonOpen();
  MainCityLink::LogoutDone();
  EXPECT_TRUE(City().iLoginAgain);
  EXPECT_EQ(NetData::playerData, nullptr);
  EXPECT_FALSE(NetData::Connected);
  ASSERT_TRUE(root->nowScene.has_value());
  EXPECT_EQ(*root->nowScene, "");
  EXPECT_TRUE(NoMorePolls()) << "no poll for a player who is gone";
}

}  // namespace
