// The main city against the whole back end: a guest lands in the park with the help over it
// (once per installation), the travel poll runs on engine time, the pet's journey reaches
// the client through the poll and the forced relogin, a swipe harvests clovers, and the pet
// is renamed. The engine's clock is virtual; the back end's game clock runs scaled and is
// moved on by hand where a journey must pass.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EndToEndWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/canvas/Button.h"
#include "engine/net/HttpClient.h"
#include "game/city/GameUIHome.h"
#include "game/city/GameUIPark.h"
#include "game/city/MainCity.h"
#include "game/content/XmlManager.h"
#include "game/core/AudioManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "server/GameClock.h"

namespace {

using lumo::test::EndToEndWorld;
using lumo::test::RecordedRequest;

constexpr std::int64_t kMinute = 60 * 1000;

bool Shown(const std::string& panel) { return EndToEndWorld::Shown(panel); }

class CityEndToEndTest : public ::testing::Test {
protected:
  void NewWorld(double timeScale = 1)
  {
    world.reset();
    world = std::make_unique<EndToEndWorld>([timeScale](server::ServerConfig& config) { config.timeScale = timeScale; });
  }

  // From a fresh start (or a second one) to the main city through the guest button of the
  // account window, or its history's login button on a second start.
  // `started` runs once the client exists, before anything of it has run.
  ::testing::AssertionResult EnterAsGuest(bool again = false, const std::function<void()>& started = {})
  {
    if (again) {
      world->RestartClient();
    } else {
      world->StartClient();
    }
    if (started) {
      started();
    }
    if (!world->RunUntil([] {
          auto* window = QuorSDK::QuorAccountManager::Existing();
          return Shown("LoginPanel") && window != nullptr && window->IsRootShown();
        })) {
      return ::testing::AssertionFailure() << "no login screen";
    }
    auto* window = QuorSDK::QuorAccountManager::Existing();
    const engine::Button* button = window->guestBtn.Get();
    if (again) {
      for (const auto* login : {window->loginBtn.Get(), window->loginBtn1.Get()}) {
        if (login != nullptr && login->gameObject().activeInHierarchy()) {
          button = login;
        }
      }
    }
    if (button == nullptr || !world->Tap(button->gameObject().Name())) {
      return ::testing::AssertionFailure() << "the login button could not be tapped";
    }
    if (!world->RunUntil([] { return Shown("MainCity") && Shown("GameUIPark") && XmlManager::loadFinish; })) {
      return ::testing::AssertionFailure() << "no main city; panels "
                                           << ::testing::PrintToString(EndToEndWorld::ShownPanels());
    }
    entered = world->Engine().Frame().time;
    return ::testing::AssertionSuccess();
  }

  void EngineSeconds(double seconds) { world->EngineSeconds(seconds); }

  ::testing::AssertionResult Replied()
  {
    if (world->Replied()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "a request was never answered";
  }

  static std::vector<int> RipeClovers()
  {
    std::vector<int> ripe;
    for (const auto& tile : GameUIPark::instance()->farmList) {
      if (tile->iNormal) {
        ripe.push_back(tile->farmData->id);
      }
    }
    return ripe;
  }

  // How far the client's corrected epoch is from the back end's game clock, in seconds.
  std::int64_t ClockError() { return TimeManager::GetEpochSyn() - world->Backend().Clock().NowSeconds(); }

  std::vector<RecordedRequest> Polls() const { return world->Proxy().RequestsTo("/TravelUpdate.php"); }

  // The next poll, `seconds` of engine time from now, answered and handled.
  ::testing::AssertionResult PollAfter(double seconds)
  {
    // What is on its way already (a reload's requests on a busy machine) lands first.
    if (auto replied = Replied(); !replied) {
      return replied;
    }
    const std::size_t before = Polls().size();
    EngineSeconds(seconds - 0.05);
    if (world->Engine().Http().ActiveCount() != 0) {
      return ::testing::AssertionFailure() << "a request before the poll was due";
    }
    EngineSeconds(0.1);
    if (auto replied = Replied(); !replied) {
      return replied;
    }
    if (Polls().size() != before + 1) {
      return ::testing::AssertionFailure() << Polls().size() - before << " polls instead of one";
    }
    return ::testing::AssertionSuccess();
  }

  // A form posted straight to the game server, as another device of the player would.
  nlohmann::json Post(const std::string& path, const httplib::Params& fields)
  {
    httplib::Client client(world->Backend().BaseUrl());
    const auto result = client.Post(path, fields);
    EXPECT_TRUE(result && result->status == 200) << path;
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  }
  httplib::Params Common() const
  {
    const AccountData& account = *NetData::playerData->accountData;
    return {{"accountId", account.id}, {"session", account.session}, {"tLanguageEnum", "1"}};
  }

  std::unique_ptr<EndToEndWorld> world;
  double entered = 0;
};

TEST_F(CityEndToEndTest, AGuestLandsInTheParkWithTheHelpOverItOnlyOnTheFirstStartAndThePollRunsEveryMinute)
{
  NewWorld();
  ASSERT_TRUE(EnterAsGuest());
  EXPECT_TRUE(Shown("GameUIHelp"));
  EXPECT_FALSE(Shown("GameUIHome"));
  EXPECT_FALSE(Shown("LoginPanel"));
  EXPECT_FALSE(Shown("LogoPanel"));
  EXPECT_EQ(world->Command("tap ParkHome"), "tap: ParkHome is covered by UI Root/Camera/GameUIHelp/HelpMask\n");
  EXPECT_EQ(world->Command("tap HelpClose"), "");

  ASSERT_TRUE(PollAfter(60 - (world->Engine().Frame().time - entered)));
  const RecordedRequest poll = Polls().front();
  EXPECT_EQ(poll.FieldNames(), (std::vector<std::string>{"accountId", "session", "tLanguageEnum"}));
  EXPECT_EQ(poll.Field("accountId"), NetData::playerData->accountData->id);
  EXPECT_EQ(nlohmann::json::parse(poll.reply).value("errCode", -1), 0);
  ASSERT_TRUE(PollAfter(60)) << "again a minute after the unchanged reply";

  ASSERT_TRUE(EnterAsGuest(true));
  EXPECT_FALSE(Shown("GameUIHelp")) << "the help shows once per installation";
  EXPECT_TRUE(Shown("GameUIPark"));
}

TEST_F(CityEndToEndTest, ThePetsJourneyReachesTheClientThroughThePollAndTheForcedRelogin)
{
  NewWorld(60);
  ASSERT_TRUE(EnterAsGuest());
  world->Command("tap HelpClose");
  const std::string name = GameUILogin::loginData->account->babyName;
  ASSERT_FALSE(name.empty());
  const std::vector<FarmData> clovers = GameUILogin::loginData->farm;
  ASSERT_FALSE(clovers.empty());

  // Food in the travel bag, and half an hour at home: the pet leaves at its next request.
  httplib::Params push = Common();
  push.emplace("templateId", "1101");
  ASSERT_EQ(Post("/BabyBagPush.php", push).value("errCode", -1), 0);
  world->Backend().Clock().Advance(31 * kMinute);
  ASSERT_TRUE(PollAfter(60 - (world->Engine().Frame().time - entered)));
  ShowMessage* message = ShowMessage::instance();
  ASSERT_TRUE(message->IsShow());
  EXPECT_EQ(message->tittleLabel->text, "温馨提示");
  EXPECT_EQ(message->descLabe->text, name + "外出旅行了");
  EXPECT_EQ(GameUILogin::loginData->account->inTravel, "1");
  EXPECT_TRUE(GameUILogin::loginData->travel.has_value());
  ASSERT_EQ(GameUILogin::loginData->farm.size(), clovers.size()) << "the clovers of the old snapshot are kept";
  EXPECT_EQ(GameUILogin::loginData->farm[0].farm_time, clovers[0].farm_time);
  EXPECT_EQ(NetData::playerData->accountData->inTravel, "0") << "the model is rebuilt only by the reload";

  // A second change while the message is up (the phone asks for a poll) replaces the
  // snapshot again and shows nothing new.
  const auto firstSnapshot = GameUILogin::loginData;
  MainCity::instance()->RefrshAllData();
  ASSERT_TRUE(PollAfter(0.1));
  EXPECT_NE(GameUILogin::loginData, firstSnapshot);
  EXPECT_EQ(GameUILogin::loginData->account->inTravel, "1");
  EXPECT_EQ(message->descLabe->text, name + "外出旅行了");

  // The confirmation rebuilds the model from the newest reply and opens the main city again.
  ASSERT_EQ(world->Command("tap Yes"), "");
  EXPECT_FALSE(GameUIPark::instance()->iShowRelogin);
  EXPECT_FALSE(message->IsShow());
  ASSERT_TRUE(world->RunUntil([] { return XmlManager::loadFinish && Shown("MainCity") && !Shown("LogoPanel"); }));
  entered = world->Engine().Frame().time;
  EXPECT_TRUE(Shown("GameUIPark"));
  EXPECT_EQ(NetData::playerData->accountData->inTravel, "1");
  EXPECT_EQ(NetData::playerData->lumoState, LumoState::none) << "the pet is away";

  // Later the pet comes home, and the next poll says so.
  world->Backend().Clock().Advance(3 * 60 * kMinute);
  ASSERT_TRUE(PollAfter(60 - (world->Engine().Frame().time - entered)));
  ASSERT_TRUE(message->IsShow());
  EXPECT_EQ(message->descLabe->text, name + "好像已经回家了");
  ASSERT_EQ(world->Command("tap Yes"), "");
  ASSERT_TRUE(world->RunUntil([] { return XmlManager::loadFinish && Shown("MainCity") && !Shown("LogoPanel"); }));
  EXPECT_EQ(NetData::playerData->accountData->inTravel, "0");
  EXPECT_NE(NetData::playerData->lumoState, LumoState::none) << "at home";
}

TEST_F(CityEndToEndTest, ASwipeOverTheThreeRipeCloversHarvestsThemInOneRequest)
{
  NewWorld();
  ASSERT_TRUE(EnterAsGuest());
  world->Command("tap HelpClose");
  world->RunFrames(2);
  GameUIPark* park = GameUIPark::instance();
  std::vector<int> ripe;
  for (const auto& tile : park->farmList) {
    if (tile->iNormal) {
      ripe.push_back(tile->farmData->id);
    }
  }
  ASSERT_EQ(ripe, (std::vector<int>{1, 2, 3})) << "a new player's first three clovers are ripe";
  const std::string before = park->zuanshiLabel->text;
  ASSERT_EQ(world->Command("drag Clover2 Clover1 Clover5 Clover3"), "");
  ASSERT_TRUE(Replied());
  const auto harvests = world->Proxy().RequestsTo("/FarmGetReward.php");
  ASSERT_EQ(harvests.size(), 1u);
  EXPECT_EQ(harvests[0].Field("farmIds"), "2,1,3");
  const auto reply = nlohmann::json::parse(harvests[0].reply);
  ASSERT_EQ(reply.value("errCode", -1), 0);
  EXPECT_EQ(park->zuanshiLabel->text, std::to_string(reply.at("now_diamond").get<int>()));
  EXPECT_NE(park->zuanshiLabel->text, before);
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
  world->RunFrames(60);
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    const ZhuziAnimat& tile = *park->farmList[static_cast<std::size_t>(index)];
    EXPECT_FALSE(tile.animating);
    EXPECT_FALSE(tile.iNormal) << "it grows again from the reply's data";
    EXPECT_EQ(tile.farmData->farm_time, NetData::playerData->mFarmDataList[static_cast<std::size_t>(index)].farm_time);
  }
}

// What the player would hear, on the null device of a headless run: the music from the entry,
// the controls' clicks, the clover's sound; the volumes follow the settings and the switch.
TEST_F(CityEndToEndTest, TheCityIsHeard)
{
  NewWorld();
  ASSERT_TRUE(EnterAsGuest());
  world->RunFrames(2);
  auto& device = dynamic_cast<engine::NullAudioDevice&>(world->Engine().Audio());
  AudioManager* audio = AudioManager::instance();
  ASSERT_EQ(device.Played(), std::vector<std::string>{"bgm01"});
  EXPECT_TRUE(audio->Music().loop);
  const std::uint64_t music = audio->Music().Voice();
  EXPECT_EQ(device.VolumeOf(music), 1.0f);

  device.ClearJournal();
  ASSERT_EQ(world->Command("tap HelpClose"), "");
  ASSERT_EQ(world->Command("tap ParkSet"), "");
  EXPECT_EQ(device.Played(), (std::vector<std::string>{"Audio_UI_Close", "Audio_UI_Click"}));
  GameUIPark* park = GameUIPark::instance();
  park->slider1->SetValue(0.4f);
  park->slider2->SetValue(0.6f);
  EXPECT_EQ(device.VolumeOf(music), 0.4f) << "the music follows its slider";
  ASSERT_EQ(world->Command("tap SetClose"), "");
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music1"), 0.4f);
  EXPECT_FLOAT_EQ(SaveManager::LoadFloat("music2"), 0.6f);

  device.ClearJournal();
  ASSERT_EQ(world->Command("tap Clover1"), "");
  ASSERT_TRUE(Replied());
  ASSERT_EQ(device.Played(), std::vector<std::string>{"Audio_UI_GetGlass"});
  EXPECT_FLOAT_EQ(device.Journal().front().volume, 0.6f) << "UI sounds play at the sound volume";

  // The sound switch, twice: off silences the music, on again brings it back and is stored.
  audio->AudioToggle();
  EXPECT_EQ(SaveManager::LoadString("OpenAudio"), "False");
  EXPECT_EQ(device.VolumeOf(music), 0.0f);
  park->slider1->SetValue(0.8f);
  EXPECT_EQ(device.VolumeOf(music), 0.0f) << "a slider does not undo the switch";
  audio->AudioToggle();
  EXPECT_EQ(SaveManager::LoadString("OpenAudio"), "True");
  EXPECT_EQ(device.VolumeOf(music), 1.0f);
}

// At a time scale of 600 an hour of game time passes in six real seconds: only a clock that
// follows the server's replies sees the clovers ripen when the server says so, and a device
// whose own clock is an hour off sees the same.
TEST_F(CityEndToEndTest, AgainstAScaledGameClockTheCloversRipenWhenTheServerSaysSo)
{
  // Seconds of game time that a few real moments between a reply and a look take at this scale.
  constexpr std::int64_t kSlack = 300;
  for (const double deviceOff : {0.0, -3600.0}) {
    SCOPED_TRACE("device clock off by " + std::to_string(static_cast<int>(deviceOff)) + " s");
    NewWorld(600);
    ASSERT_TRUE(EnterAsGuest(false, [deviceOff] {
      TimeManager::SetDeviceClock(TimeManager::GetEpochMill() + deviceOff * 1000);
    }));
    world->Command("tap HelpClose");
    world->RunFrames(2);
    EXPECT_LT(std::abs(ClockError()), kSlack) << "the login reply set the clock";
    EXPECT_EQ(RipeClovers(), (std::vector<int>{1, 2, 3}));

    // An hour of game time on, the clovers planted at the player's creation are ripe; the next
    // reply brings the server's time, and the park shows them ripe when it opens again.
    world->Backend().Clock().Advance(61 * kMinute);
    MainCity::instance()->RefrshAllData();
    ASSERT_TRUE(PollAfter(0.1));
    EXPECT_LT(std::abs(ClockError()), kSlack) << "the poll's reply set the clock";
    ASSERT_EQ(world->Command("tap ParkHome"), "");
    ASSERT_EQ(world->Command("tap HomePark"), "");
    world->RunFrames(2);
    EXPECT_EQ(RipeClovers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    const int diamonds = NetData::playerData->resNum[GameY::ResType::Diamond];
    ASSERT_EQ(world->Command("drag Clover4 Clover5 Clover6"), "");
    ASSERT_TRUE(Replied());
    const auto reply = nlohmann::json::parse(world->Proxy().RequestsTo("/FarmGetReward.php").back().reply);
    ASSERT_EQ(reply.value("errCode", -1), 0);
    EXPECT_EQ(reply.at("now_diamond").get<int>(), diamonds + 3 * 2) << "the server paid for three ripe clovers";
    EXPECT_EQ(GameUIPark::instance()->zuanshiLabel->text, std::to_string(diamonds + 6));
  }
}

TEST_F(CityEndToEndTest, TheServerTakesAGoodNameAndRefusesABadOne)
{
  NewWorld();
  ASSERT_TRUE(EnterAsGuest());
  world->Command("tap HelpClose");
  MainCity::instance()->OpenHome();
  ASSERT_EQ(world->Command("tap HomeRename"), "");
  ASSERT_EQ(world->Command("type RenameInput    "), "");
  ASSERT_EQ(world->Command("tap RenameSure"), "");
  ASSERT_TRUE(Replied());
  ShowMessage* message = ShowMessage::instance();
  ASSERT_TRUE(message->IsShow()) << "a name of blanks only is refused";
  EXPECT_FALSE(message->descLabe->text.empty());
  EXPECT_TRUE(GameUIHome::instance()->setNameObj->activeSelf());
  ASSERT_EQ(world->Command("tap Yes"), "");

  ASSERT_EQ(world->Command("type RenameInput 团子"), "");
  ASSERT_EQ(world->Command("tap RenameSure"), "");
  ASSERT_TRUE(Replied());
  EXPECT_FALSE(message->IsShow());
  EXPECT_FALSE(GameUIHome::instance()->setNameObj->activeSelf());
  EXPECT_EQ(NetData::playerData->accountData->babyName, "团子");
  // The server keeps it: the next poll's reply names the pet so.
  ASSERT_TRUE(PollAfter(60 - (world->Engine().Frame().time - entered)));
  EXPECT_EQ(nlohmann::json::parse(Polls().back().reply)["account"].value("babyName", ""), "团子");
}

}  // namespace
