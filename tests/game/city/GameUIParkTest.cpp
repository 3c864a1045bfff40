// The park: the clover tiles' rules, the harvest by touch and its reply, the settings window,
// the decorations and the forced relogin message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchInput.h"
#include "engine/render/ScreenLayout.h"
#include "game/city/CityWorld.h"
#include "game/core/AudioManager.h"
#include "game/core/SaveManager.h"
#include "game/core/UI2DSequence.h"

namespace {

using lumo::test::CityWorld;
using lumo::test::RecordedPost;
using nlohmann::json;

// Six clovers: 1 to 3 ripe, 4 growing, 5 ripe at level 2, 6 growing at level 2.
json SixClovers()
{
  // The arguments are id, level and seconds of growth. Clover 6 has exactly the level 2 growth
  // time of 7200 seconds and still grows; clover 5, one second older, is ripe.
  return json::array({CityWorld::Clover(1, 1, 4000), CityWorld::Clover(2, 1, 5000), CityWorld::Clover(3, 1, 3601),
                      CityWorld::Clover(4, 1, 100), CityWorld::Clover(5, 2, 7201), CityWorld::Clover(6, 2, 7200)});
}

// Each test starts logged in with the park open on six clovers, one per tile. A login with other
// clovers must be followed by opening the park and one frame, which OpenWith() bundles. Harvests
// run through touches: a press or swipe collects ids in farmStr and starts the flight of the
// tiles, the release sends the ids, and the reply supplies new clovers that the tiles take over
// after their flight.
class GameUIParkTest : public ::testing::Test, public CityWorld {
protected:
  GameUIParkTest()
  {
    // Stored before the login and the first opening of the park, so both already find the value.
    SaveManager::Save("teach", 1);
    OpenWith(SixClovers());
  }

  void OpenWith(const json& farm)
  {
    LogIn(LoginReply(farm));
    Park().ButtonOpen();
    Frames(1);  // the tiles take their clovers in their next frame
  }

  // Takes the clover numbers 1 to 6 that the touch names use, while the list starts at 0. A number
  // outside the list throws instead of reading past its end.
  ZhuziAnimat& Tile(int number) { return *Park().farmList.at(static_cast<std::size_t>(number - 1)).Get(); }
  std::vector<bool> Ripe()
  {
    std::vector<bool> ripe;
    for (const auto& tile : Park().farmList) {
      ripe.push_back(tile->iNormal);
    }
    return ripe;
  }
  std::vector<RecordedPost> Harvests() { return PostsTo("/FarmGetReward.php"); }

  // The reply of a harvest that restarts `ids` as growing level 1 clovers.
  static std::string Harvested(const std::vector<int>& ids, int diamonds)
  {
    // A growth of 0 seconds gives each clover the farm time kNow, which the tests use to recognise
    // the reply's data. The diamonds are the new balance, not the gain.
    json changes = json::array();
    for (const int id : ids) {
      changes.push_back(Clover(id, 1, 0));
    }
    return json{{"errCode", 0}, {"farm_change", changes}, {"now_diamond", diamonds}}.dump();
  }

  engine::Vector2 Centre(const std::string& name)
  {
    // The layout is brought up to date first, since the touch rectangle would otherwise be that of
    // an earlier state.
    engine.UpdateLayout();
    return engine.Layout().Find(*engine::GameObject::Find(name))->touchRect.Centre();
  }

  // One second outlasts the flight of a collected tile, so afterwards the tile is reset and has
  // taken any waiting data.
  void FlyAwayEnds() { EngineSeconds(1); }
};

TEST_F(GameUIParkTest, ACloverIsRipeOnlyWhenItsGrowthTimeHasPassedAndEqualityCountsAsGrowing)
{
  // In tile order: clover 4 is far too young, and clover 6 sits exactly on the limit, which still
  // counts as growing.
  EXPECT_EQ(Ripe(), (std::vector<bool>{true, true, true, false, true, false}));
  for (int number : {1, 2, 3, 5}) {
    SCOPED_TRACE(number);
    EXPECT_FLOAT_EQ(Tile(number).icon->color.a, 1.0f);
    EXPECT_TRUE(Tile(number).tS->enabled()) << "a ripe clover sways";
    EXPECT_FALSE(Tile(number).iSend);
  }
  EXPECT_FLOAT_EQ(Tile(4).icon->color.a, 0.0f) << "a growing clover is not shown";
  EXPECT_TRUE(Tile(6).iSend);
  EXPECT_EQ(Tile(5).icon->spriteName, "clover_166");
  // A level 1 clover may show either of two sprites, so both are accepted.
  EXPECT_TRUE(Tile(1).icon->spriteName == "clover_154" || Tile(1).icon->spriteName == "clover_160");
  EXPECT_EQ(Tile(6).upTime, kGrowLevel2);

  // A second later clover 6 could be ripe, but it ripens only with new data.
  TimeManager::SetDeviceClock(static_cast<double>(kNow + 1) * 1000.0);
  // Clover 6 is now 7201 seconds old against a limit of 7200. The tile stays as it is, because
  // ripeness is worked out when data is applied and not in each frame.
  Frames(5);
  EXPECT_FALSE(Tile(6).iNormal);
  Park().ButtonOpen();
  Frames(1);
  EXPECT_TRUE(Tile(6).iNormal) << "opening the park again applies the data again";
}

TEST_F(GameUIParkTest, MoreCloversThanTilesShowTheFirstSixAndFewerLeaveTheRestInvisible)
{
  json many = SixClovers();
  many.push_back(Clover(7, 1, 9000));
  many.push_back(Clover(8, 1, 9000));
  OpenWith(many);
  // Clovers 7 and 8 find no tile: the sixth tile holds clover 6, and the list of tiles does not
  // grow.
  EXPECT_EQ(Tile(6).farmData->id, 6);
  EXPECT_EQ(Ripe(), (std::vector<bool>{true, true, true, false, true, false}));

  // A fresh park: the tiles of the first player keep nothing for the next one.
  OpenWith(json::array({Clover(11, 1, 9000), Clover(12, 1, 9000)}));
  EXPECT_EQ(Tile(1).farmData->id, 11);
  EXPECT_EQ(Tile(2).farmData->id, 12);
  EXPECT_TRUE(Tile(1).iNormal && Tile(2).iNormal);
  EXPECT_EQ(Ripe()[2], true) << "tile 3 still shows the old ripe clover: no data, no change";
}

// The swipe passes 3, 1, 4 and 2. Clover 4 is growing and is skipped, the others are collected as
// the finger reaches them, and one request goes out on release with "3,1,2".
TEST_F(GameUIParkTest, ASwipeOverThreeRipeCloversSendsOneHarvestInTouchOrderAndTheTilesComeBackFromTheReply)
{
  Reply("/FarmGetReward.php", Harvested({3, 1, 2}, 142));
  ASSERT_EQ(Command("drag Clover3 Clover1 Clover4 Clover2"), "");
  EXPECT_TRUE(ConnectPanel::instance()->IsShow());
  EXPECT_TRUE(Tile(1).animating && Tile(2).animating && Tile(3).animating) << "collected clovers fly away";
  EXPECT_FALSE(Tile(4).animating) << "a growing clover is not collected";
  ASSERT_TRUE(Replied());

  const auto harvests = Harvests();
  ASSERT_EQ(harvests.size(), 1u);
  EXPECT_EQ(harvests[0].target, "/FarmGetReward.php") << "no \"?\" on this path";
  EXPECT_EQ(harvests[0].Names(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum", "farmIds"}));
  EXPECT_EQ(harvests[0].Value("farmIds"), "3,1,2");
  EXPECT_TRUE(Park().farmStr.empty());
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
  EXPECT_EQ(Park().zuanshiLabel->text, "142");
  EXPECT_EQ(NetData::playerData->resNum[GameY::ResType::Diamond], 142);
  // Index 0 is clover 1, which comes second in the reply, so changes are matched by id and not by
  // position.
  EXPECT_EQ(NetData::playerData->mFarmDataList[0].farm_time, kNow);
  EXPECT_EQ(GameUILogin::loginData->farm[0].farm_time, kNow) << "the snapshot follows the harvest";

  // The reply came in while the tiles were still flying. They hold the new clover back until the
  // flight ends, so the checks on tile data have to wait for it.
  FlyAwayEnds();
  for (int number : {1, 2, 3}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(Tile(number).animating);
    EXPECT_EQ(Tile(number).farmData->farm_time, kNow) << "the reply's clover is applied after the flight";
    EXPECT_FALSE(Tile(number).iNormal) << "it grows again";
    EXPECT_FLOAT_EQ(Tile(number).icon->color.a, 0.0f);
  }
  EXPECT_TRUE(Tile(5).iNormal) << "the clover not touched stays ripe";
}

TEST_F(GameUIParkTest, ASecondPressOnACollectedCloverDoesNothingUntilNewDataMakesItRipe)
{
  // The server answers that clover 1 is still ripe (an unripe one comes back unchanged).
  Reply("/FarmGetReward.php",
        json{{"errCode", 0}, {"farm_change", json::array({Clover(1, 1, 4000)})}, {"now_diamond", 100}}.dump());
  // Clover 1 comes back ripe in the reply. The tap during the flight must still be ignored, and
  // the one after it must count, which makes two harvests in all.
  ASSERT_EQ(Command("tap Clover1"), "");
  ASSERT_TRUE(Replied());
  ASSERT_EQ(Command("tap Clover1"), "") << "during its flight";
  EXPECT_FALSE(Sending());
  EXPECT_TRUE(Park().farmStr.empty());
  FlyAwayEnds();
  EXPECT_TRUE(Tile(1).iNormal) << "the reply's data, applied after the flight";
  ASSERT_EQ(Command("tap Clover1"), "");
  ASSERT_TRUE(Replied());
  EXPECT_EQ(Harvests().size(), 2u);
}

// The release reaches the tile where the press began: once its flight has ended the tile is
// reset and the release sends nothing; the collected id goes with the next harvest.
TEST_F(GameUIParkTest, AReleaseAfterTheFlightSendsNothingAndTheIdGoesWithTheNextHarvest)
{
  Reply("/FarmGetReward.php", Harvested({1, 2}, 104));
  engine::TouchInput& touches = engine.Touches();
  // Press and release are given separately, because a tap command would release before the flight
  // could end.
  touches.PointerDown(0, Centre("Clover1"));
  Frames(1);
  EXPECT_TRUE(Tile(1).animating);
  FlyAwayEnds();
  touches.PointerUp(0, Centre("Clover1"));
  Frames(1);
  EXPECT_FALSE(Sending());
  // The press has collected the id, and with no request sent it stays in the list. The tap on
  // clover 2 adds its own id and sends "1,2".
  EXPECT_EQ(Park().farmStr, std::vector<int>{1});

  ASSERT_EQ(Command("tap Clover2"), "");
  ASSERT_TRUE(Replied());
  ASSERT_EQ(Harvests().size(), 1u);
  EXPECT_EQ(Harvests()[0].Value("farmIds"), "1,2");
}

TEST_F(GameUIParkTest, AnEmptyChangeLeavesTheDiamondsAloneAndARefusalShowsItsMessage)
{
  NetData::playerData->resNum[GameY::ResType::Diamond] = 100;
  // The balance of 999 comes with no changed clover and is ignored: model and label both stay at
  // 100.
  Reply("/FarmGetReward.php", R"({"errCode": 0, "farm_change": [], "now_diamond": 999})");
  ASSERT_EQ(Command("tap Clover1"), "");
  ASSERT_TRUE(Replied());
  EXPECT_EQ(NetData::playerData->resNum[GameY::ResType::Diamond], 100);
  EXPECT_EQ(Park().zuanshiLabel->text, "100");

  Reply("/FarmGetReward.php", R"({"errCode": 110, "errMsg": "没有这棵四叶草"})");
  ASSERT_EQ(Command("tap Clover2"), "");
  ASSERT_TRUE(Replied());
  ASSERT_TRUE(Message().IsShow());
  EXPECT_EQ(Message().descLabe->text, "没有这棵四叶草");
  EXPECT_EQ(Message().tittleLabel->text, "");
  FlyAwayEnds();
  // A refusal brings no new clover, so after the flight the tile has nothing to apply and is not
  // ripe.
  EXPECT_FALSE(Tile(2).iNormal) << "a refused clover stays reset until the park opens again";
}

// Bad data never strands the player: the wait panel closes, what can be applied is, and the
// next harvest works.
TEST_F(GameUIParkTest, RepliesThatDoNotFitAreLoggedAndThePlayerGoesOn)
{
  struct Case {
    const char* what;
    std::string body;
    const char* logged;
  };
  // The three bodies fail at different depths: unreadable text, a readable reply without its
  // balance, and a complete reply in which one clover is unknown. The last still has something to
  // apply, clover 3 and the balance of 120.
  const Case cases[] = {
      {"not JSON", "<html>502</html>", "FarmDataJson"},
      {"no balance", R"({"errCode": 0, "farm_change": []})", "now_diamond"},
      {"a clover the player lacks", Harvested({99, 3}, 120), "clover 99"},
  };
  int clover = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reply("/FarmGetReward.php", c.body);
    // Each case harvests the next clover, since the one before is no longer ripe. That uses 1, 2
    // and 3; clover 4 is growing, so the final harvest takes 5.
    ASSERT_EQ(Command("tap Clover" + std::to_string(clover++)), "");
    ASSERT_TRUE(Replied());
    EXPECT_FALSE(ConnectPanel::instance()->IsShow());
    EXPECT_TRUE(log.Contains(c.logged));
  }
  // Clover 99 comes first in the reply, so this also shows that an unknown id does not end the
  // work on the rest.
  EXPECT_EQ(NetData::playerData->mFarmDataList[2].farm_time, kNow) << "the clover it holds is applied";
  EXPECT_EQ(Park().zuanshiLabel->text, "120");
  Reply("/FarmGetReward.php", Harvested({5}, 125));
  ASSERT_EQ(Command("tap Clover5"), "");
  ASSERT_TRUE(Replied());
  EXPECT_EQ(Park().zuanshiLabel->text, "125");
}

TEST_F(GameUIParkTest, TheSettingsShowTheAccountSetTheVolumesAndStoreThemOnClosing)
{
  // Both values are stored before the window opens, because the sliders are set from them on
  // opening.
  SaveManager::Save("music1", 0.5f);
  SaveManager::Save("music2", 0.25f);
  ASSERT_EQ(Command("tap ParkSet"), "");
  EXPECT_TRUE(Park().setObj->activeSelf());
  EXPECT_EQ(Park().userIdLabel->text, "77");
  EXPECT_FLOAT_EQ(Park().slider1->Value(), 0.5f);
  EXPECT_FLOAT_EQ(Park().slider2->Value(), 0.25f);
  // The audio manager's volume goes with the second slider and "music2", not with the first.
  EXPECT_FLOAT_EQ(AudioManager::instance()->volume, 0.25f);
  EXPECT_EQ(Command("tap ParkHome"), "tap: ParkHome is covered by UI Root/Camera/GameUIPark/Set/Mask\n");

  Park().slider1->SetValue(0.75f);
  Park().slider2->SetValue(0.1f);
  EXPECT_FLOAT_EQ(AudioManager::instance()->volume, 0.1f) << "the sound volume follows its slider";
  // Moving a slider takes effect at once but is not saved; closing the window writes both values.
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music1"), 0.5f) << "stored only on closing";
  ASSERT_EQ(Command("tap SetClose"), "");
  EXPECT_FALSE(Park().setObj->activeSelf());
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music1"), 0.75f);
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music2"), 0.1f);
}

TEST_F(GameUIParkTest, TheHelpButtonOpensTheHelpOverThePark)
{
  ASSERT_EQ(Command("tap ParkHelp"), "");
  EXPECT_TRUE(Shown("GameUIHelp"));
  EXPECT_EQ(Command("tap Clover1"), "tap: Clover1 is covered by UI Root/Camera/GameUIHelp/HelpMask\n");
  // The covered tap must not have collected an id either, or it would go out with the next
  // harvest.
  EXPECT_TRUE(Park().farmStr.empty());
  ASSERT_EQ(Command("tap HelpClose"), "");
  EXPECT_FALSE(Shown("GameUIHelp"));
}

TEST_F(GameUIParkTest, TheShareButtonOpensTheSharePanelWhichTheNextScreenClosesAgain)
{
  ASSERT_EQ(Command("tap ParkShare"), "");
  EXPECT_TRUE(Shown("FBPanel"));
  ASSERT_EQ(Command("tap FBClose"), "");
  EXPECT_FALSE(Shown("FBPanel"));
  ASSERT_EQ(Command("tap ParkShare"), "");
  ASSERT_EQ(Command("tap ParkHome"), "tap: ParkHome is covered by UI Root/Camera/FBPanel/Shade\n")
      << "the share panel is over the park";
  // Called directly, since the panel's shade stops a touch on the home button. The change of
  // screen has to close the panel by itself.
  City().OpenHome();
  EXPECT_FALSE(Shown("FBPanel")) << "a change of screen closes it";
}

TEST_F(GameUIParkTest, OpeningPutsTheFriendBackAndRestartsTheSnail)
{
  // Moves the friend to another parent, place and size, so that each of the three resets can be
  // seen. The raw pointer stays good because opening moves this object back rather than making a
  // new one.
  engine::GameObject* friendObject = Park().friendObj.Get();
  friendObject->SetParent(&Park().gameObject());
  friendObject->transform().localPosition = {300, 300, 0};
  friendObject->transform().localScale = {2, 2, 2};
  Park().ButtonOpen();
  // Restarting means switching off on opening and on again a moment later, within the 0.2 seconds
  // that run next.
  EXPECT_FALSE(Park().woniu->enabled()) << "switched off first";
  EngineSeconds(0.2);
  EXPECT_TRUE(Park().woniu->enabled());
  EXPECT_EQ(friendObject->Parent(), Park().friendParent.Get());
  EXPECT_EQ(friendObject->transform().localPosition, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(friendObject->transform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(GameUIParkTest, TheRelogInMessageNeedsAStateAndItsConfirmationReloads)
{
  // None of these values stands for a relogin, so neither the message nor the flag may appear.
  for (int state : {0, 3, -1}) {
    Park().SetReLogin(state);
  }
  EXPECT_FALSE(Message().IsShow());
  EXPECT_FALSE(Park().iShowRelogin);

  Park().SetReLogin(GameUIPark::kReLoginLeft);
  ASSERT_TRUE(Message().IsShow());
  EXPECT_EQ(Message().descLabe->text, "Lumo外出旅行了");
  // Confirming clears the flag and closes the message before the reload brings up the other
  // screens.
  ASSERT_EQ(Command("tap Yes"), "");
  EXPECT_FALSE(Park().iShowRelogin);
  EXPECT_FALSE(Message().IsShow());
  EXPECT_TRUE(Shown("MainCity")) << "the reload opens the main city at once";
  EXPECT_TRUE(Shown("LogoPanel")) << "and loads the tables";
}

}  // namespace

namespace {

// The butterfly's frames are the atlas sprites named with "fly": fly1, fly2, fly10 (not flag),
// shorter names first, one step every `delta` displayed frames, round and round.
TEST_F(GameUIParkTest, TheButterflyFlapsThroughItsFramesInOrder)
{
  const auto* sequence = engine::GameObject::Find("Fly")->GetComponent<UI2DSequence>();
  ASSERT_NE(sequence, nullptr);
  // Plain alphabetical order would put "fly10" before "fly2"; sorting by length first keeps the
  // frames in sequence.
  EXPECT_EQ(sequence->nameList, (std::vector<std::string>{"fly1", "fly2", "fly10"}));
  const auto* sprite = engine::GameObject::Find("Fly")->GetComponent<engine::UISprite>();
  Frames(sequence->delta);  // the first step leaves the layout's sprite for a random frame
  std::vector<std::string> shown{sprite->spriteName};
  // Seven steps, enough to go round the three frames more than twice.
  for (int frame = 0; frame < 7 * sequence->delta; ++frame) {
    Frames(1);
    // Records changes only, as one sprite stays for several displayed frames.
    if (shown.empty() || shown.back() != sprite->spriteName) {
      shown.push_back(sprite->spriteName);
    }
  }
  ASSERT_GE(shown.size(), 6u);
  const std::vector<std::string> cycle{"fly1", "fly2", "fly10"};
  // The start is random, so its place in the cycle is looked up and the rest is counted from
  // there. Starting at "fly2", index 1, the entry i = 2 must be (1 + 2) % 3 = 0, "fly1".
  const auto first = std::find(cycle.begin(), cycle.end(), shown[0]);
  ASSERT_NE(first, cycle.end());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], cycle[(static_cast<std::size_t>(first - cycle.begin()) + i) % cycle.size()]) << i;
  }
}

}  // namespace
