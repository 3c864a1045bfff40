// A whole journey of the pet, played through the client against lumo-server from a fresh data
// folder as a player plays it: every tap and every pause goes through the text front end and
// the real input path. The engine's clock is virtual; the back end's game clock runs ten times
// faster, moves on with the engine's while the test waits for a poll, and is moved on by hand
// where the story waits for the pet (half an hour at home, the end of a leg, the end of the
// journey); the client's clock follows it from the replies.
//
// The story: a guest packs food and a tool into the travel bag through empty slots; the pet
// leaves (the forced message, the reload) and the start-up tips say so; the phone draws the
// route up to the current leg with the pet where the time puts it, asks for a refresh once the
// leg is over, again while the server (its clock behind) has it going on, and moves the pet to
// the next leg once the server does; the pet sends postcards, which the tips show
// at the next login; one card is deleted in the album and is gone from the login data too; the
// pet comes home, and the tips tell of it, of the gifts and of the diamonds it brought; the
// collection book marks the specialties. At the end every request of the journey is checked
// against the fields the game's endpoints take, in order, with the final "?" where the
// endpoint has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EndToEndWorld.h"
#include "engine/canvas/Button.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UISprite.h"
#include "game/city/BagInCell.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIPhone.h"
#include "game/city/GameUIPicture.h"
#include "game/city/GameUITujian.h"
#include "game/city/ShowTipsPanel.h"
#include "game/city/TableItemCell.h"
#include "game/city/TujianCell.h"
#include "game/content/XmlManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "server/GameClock.h"
#include "server/game/TravelCycle.h"

namespace {

using lumo::test::EndToEndWorld;
using lumo::test::RecordedRequest;

constexpr double kTimeScale = 10;
constexpr int kBun = 1101;
constexpr int kHat = 1301;

class JourneyEndToEndTest : public ::testing::Test {
protected:
  JourneyEndToEndTest() : world([](server::ServerConfig& config) { config.timeScale = kTimeScale; }) {}

  // A tap that lands where it aims: the front end printed nothing.
  ::testing::AssertionResult Tap(const std::string& path)
  {
    const std::string printed = world.Command("tap " + path);
    if (!printed.empty()) {
      return ::testing::AssertionFailure() << printed;
    }
    world.RunFrames(2);
    return ::testing::AssertionSuccess();
  }

  // A tap whose request must be answered: the wait panel is down again and nothing is on its way.
  ::testing::AssertionResult TapAndWait(const std::string& path)
  {
    if (auto tapped = Tap(path); !tapped) {
      return tapped;
    }
    if (!world.RunUntil([&] { return !ConnectPanel::instance()->IsShow() && world.Engine().Http().ActiveCount() == 0; })) {
      return ::testing::AssertionFailure() << "no answer to the tap on " << path;
    }
    world.RunFrames(2);
    return ::testing::AssertionSuccess();
  }

  // The main city is entered (again): tables loaded, the park shown, the logo screen gone.
  ::testing::AssertionResult Entered()
  {
    if (!world.RunUntil([] {
          return XmlManager::loadFinish && EndToEndWorld::Shown("MainCity") && EndToEndWorld::Shown("GameUIPark") &&
                 !EndToEndWorld::Shown("LogoPanel");
        })) {
      return ::testing::AssertionFailure() << "no main city; panels "
                                           << ::testing::PrintToString(EndToEndWorld::ShownPanels());
    }
    world.RunFrames(2);
    return ::testing::AssertionSuccess();
  }

  // What the start-up tips show, step by step, the player tapping each step's arrow, until they close.
  std::vector<std::string> TipsSteps()
  {
    std::vector<std::string> steps;
    ShowTipsPanel& tips = *ShowTipsPanel::instance();
    for (int step = 0; step < 12 && tips.IsShow(); ++step) {
      std::string next;
      if (tips.tipsObj->activeSelf()) {
        steps.push_back("text " + tips.tipsLabel->text + " " + tips.tipsTex->texture);
        next = "TipsNext";
      } else if (tips.rewardObj->activeSelf()) {
        std::string icons;
        for (const auto& row : tips.rewardCellList) {
          if (row && row->activeSelf()) {
            icons += " " + row->FindChild("bg/icon")->GetComponent<engine::UISprite>()->spriteName;
          }
        }
        steps.push_back("gifts" + icons);
        next = "RewardNext";
      } else if (tips.moneyObj->activeSelf()) {
        steps.push_back("diamonds " + tips.moneyLabel->text);
        next = "MoneyNext";
      } else if (tips.photoObj->activeSelf()) {
        steps.push_back("card " + tips.photoLabel->text);
        next = "PhotoNext";
      } else {
        steps.push_back("nothing shown");
        break;
      }
      if (!Tap(next)) {
        steps.push_back("the arrow " + next + " could not be tapped");
        break;
      }
    }
    return steps;
  }

  std::int64_t ServerNow() { return world.Backend().Clock().NowSeconds(); }
  void AdvanceServer(std::int64_t seconds) { world.Backend().Clock().Advance(seconds * 1000); }

  std::size_t Polls() const { return world.Proxy().RequestsTo("/TravelUpdate.php").size(); }

  // Time passes on both clocks, as it does for a device and its server, until the main city's
  // next poll has been answered (at most `seconds`); the time it took.
  ::testing::AssertionResult NextPoll(double seconds, double* took = nullptr)
  {
    const std::size_t before = Polls();
    for (double passed = 0; passed <= seconds; passed += 0.1) {
      world.Backend().Clock().Advance(100);
      world.EngineSeconds(0.1);
      if (world.Engine().Http().ActiveCount() > 0 || Polls() > before) {
        if (!world.Replied()) {
          return ::testing::AssertionFailure() << "the poll was not answered";
        }
        world.RunFrames(2);
        if (took != nullptr) {
          *took = passed + 0.1;
        }
        return ::testing::AssertionSuccess();
      }
    }
    return ::testing::AssertionFailure() << "no poll within " << seconds << " s";
  }

  static std::string MessageText()
  {
    const ShowMessage* box = ShowMessage::instance();
    return box->IsShow() ? box->descLabe->text : "";
  }

  // The name of the inventory row of an item, as the list shows it now.
  static std::string RowOf(int templateId)
  {
    for (const auto& cell : GameUIBag::instance()->bagInCellList) {
      if (cell && cell->gameObject().activeInHierarchy() && cell->bagInData->itemData.itemTemplateId == templateId) {
        return cell->gameObject().Name();
      }
    }
    return "no row of item " + std::to_string(templateId);
  }

  // Where the pet stands on the map, and where the time puts it on the phone's leg.
  static engine::Vector3 Pet() { return GameUIPhone::instance()->lumo->transform().localPosition; }
  static engine::Vector2 Expected(const Travel& leg, const std::vector<int>& route)
  {
    const auto at = std::find(route.begin(), route.end(), leg.thisPointId);
    const engine::Vector2 from = *GameUIPhone::PointPosition(*at);
    const engine::Vector2 to = *GameUIPhone::PointPosition(*(at + 1));
    const float r = GameUIPhone::LegRatio(leg, TimeManager::GetEpochSyn());
    return {from.x + (to.x - from.x) * r, from.y + (to.y - from.y) * r};
  }

  EndToEndWorld world;
};

TEST_F(JourneyEndToEndTest, APetsWholeJourneyPlayedThroughTheClient)
{
  // ---- A guest's first start: the main city, the help over it.
  world.StartClient();
  ASSERT_TRUE(world.RunUntil([] {
    const QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
    return window != nullptr && window->guestBtn && window->guestBtn->gameObject().activeInHierarchy();
  })) << "the account window";
  ASSERT_TRUE(Tap("guestBtn"));
  ASSERT_TRUE(Entered());
  ASSERT_TRUE(Tap("HelpClose"));
  PlayerData& start = *NetData::playerData;
  const std::string name = start.accountData->babyName;
  ASSERT_NE(start.lumoState, LumoState::none) << "a new pet is at home";

  // ---- Food and a tool into the travel bag, each through an empty slot.
  ASSERT_TRUE(Tap("ParkHome"));
  ASSERT_TRUE(Tap("HomeOutBag"));
  GameUIBag& bag = *GameUIBag::instance();
  ASSERT_EQ(bag.nowType, GameUIBag::kTravelBag);
  ASSERT_TRUE(Tap("Eat0"));
  ASSERT_TRUE(TapAndWait(RowOf(kBun)));
  ASSERT_TRUE(Tap("Use0"));
  ASSERT_TRUE(TapAndWait(RowOf(kHat)));
  EXPECT_EQ(bag.eatList[0]->iconSprite->spriteName, "food_bun");
  EXPECT_EQ(bag.useList[0]->iconSprite->spriteName, "use_hat");
  EXPECT_EQ(NetData::playerData->mBagOutDic, (std::map<int, int>{{kBun, 1}, {kHat, 1}}));
  ASSERT_TRUE(Tap("BagClose"));
  EXPECT_NE(world.Command("show GameUIHome/Lumo").find("BagTipBtn [hidden]"), std::string::npos)
      << "no reminder with a packed bag";

  // ---- Half an hour at home with food in the bag: the next poll brings the pet's leaving.
  AdvanceServer(31 * 60);
  ASSERT_TRUE(NextPoll(61));
  EXPECT_EQ(MessageText(), name + "外出旅行了");
  ASSERT_TRUE(Tap("Yes"));
  ASSERT_TRUE(Entered());
  EXPECT_EQ(NetData::playerData->lumoState, LumoState::none) << "the reload: the pet is away";
  EXPECT_EQ(TipsSteps(), (std::vector<std::string>{"text " + name + "出去旅行了！ Sprite/label_01"}));

  // ---- The phone: the route up to the first leg, the pet where the time puts it.
  ASSERT_TRUE(Tap("ParkPhone"));
  GameUIPhone& phone = *GameUIPhone::instance();
  ASSERT_TRUE(world.RunUntil([&] { return phone.IsShow(); })) << "the phone opens on its reply";
  ASSERT_TRUE(phone.travel);
  const std::vector<int> route = GameUIPhone::ReadPath(phone.travel->path);
  ASSERT_GE(route.size(), 4u) << "home, at least two points, home";
  EXPECT_EQ(phone.travel->thisPointId, route[0]);
  EXPECT_EQ(phone.ShownSegments().size(), 1u) << "the first leg only";
  // Halfway through the leg, as the phone opened again sees it.
  const Travel first = *phone.travel;
  AdvanceServer((std::int64_t{first.thisBeginTime} + first.thisEndTime) / 2 - ServerNow());
  ASSERT_TRUE(Tap("PhoneClose"));
  ASSERT_TRUE(Tap("ParkPhone"));
  ASSERT_TRUE(world.RunUntil([&] { return phone.IsShow(); }));
  world.EngineSeconds(1);
  const float halfway = GameUIPhone::LegRatio(*phone.travel, TimeManager::GetEpochSyn());
  EXPECT_GT(halfway, 0.4f);
  EXPECT_LT(halfway, 0.7f);
  EXPECT_NEAR(Pet().x, Expected(*phone.travel, route).x, 2);
  EXPECT_NEAR(Pet().y, Expected(*phone.travel, route).y, 2);

  // ---- The leg ends while the phone is open: it asks for a refresh at once, well before the
  // main city's minute is up. The server's clock has fallen behind, so its reply still has
  // the leg going on; the phone asks again as soon as the leg is over on the clock that reply
  // set, and that reply moves the pet on to the next leg.
  constexpr std::int64_t kBeforeEnd = 45;
  constexpr std::int64_t kServerBehind = 30;
  AdvanceServer(first.thisEndTime - kBeforeEnd - ServerNow());
  ASSERT_EQ(world.Command("pause"), "");
  ASSERT_EQ(world.Command("resume"), "");
  ASSERT_TRUE(NextPoll(1)) << "the poll when the game comes back";
  ASSERT_EQ(phone.travel->thisPointId, route[0]) << "still on the first leg";
  const std::int64_t left = first.thisEndTime - TimeManager::GetEpochSyn();
  ASSERT_GT(left, 0);
  AdvanceServer(-kServerBehind);
  double took = 0;
  ASSERT_TRUE(NextPoll(55, &took));
  EXPECT_GE(took, static_cast<double>(left) - 1) << "not before the leg ended on the client's clock";
  // The clock counts whole seconds and the phone looks once a second; the refresh follows a
  // tenth of a second later, and this test looks every tenth of a second.
  EXPECT_LE(took, static_cast<double>(left) + 2.3) << "at the phone's first look after the end";
  ASSERT_TRUE(phone.travel);
  ASSERT_EQ(phone.travel->thisPointId, route[0]) << "the server says the leg goes on";
  ASSERT_TRUE(NextPoll(static_cast<double>(kServerBehind) + 2, &took)) << "asked again";
  EXPECT_LE(took, static_cast<double>(kServerBehind) + 2.3);
  ASSERT_TRUE(phone.travel);
  EXPECT_EQ(phone.travel->thisPointId, route[1]) << "the pet is on the next leg";
  EXPECT_EQ(phone.ShownSegments().size(), 2u);
  world.EngineSeconds(1);
  EXPECT_NEAR(Pet().x, Expected(*phone.travel, route).x, 2);
  EXPECT_NEAR(Pet().y, Expected(*phone.travel, route).y, 2);

  // ---- The second leg ends too: two points reached, two postcards sent.
  ASSERT_TRUE(Tap("PhoneClose"));
  AdvanceServer(phone.travel->thisEndTime + 1 - ServerNow());
  ASSERT_TRUE(NextPoll(61));
  ASSERT_EQ(GameUILogin::loginData->postCard->size(), 0u) << "an unchanged poll leaves the snapshot alone";

  // ---- The next login: the tips show the postcard notice, then each card.
  ASSERT_TRUE(Tap("ParkSet"));
  ASSERT_TRUE(Tap("SetLogout"));
  ASSERT_TRUE(world.RunUntil([] {
    const QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
    return EndToEndWorld::Shown("LoginPanel") && window != nullptr && window->loginBtn1 &&
           window->loginBtn1->gameObject().activeInHierarchy();
  })) << "the login screen with the account's history";
  ASSERT_TRUE(Tap("loginBtn1"));
  ASSERT_TRUE(Entered());
  ASSERT_EQ(GameUILogin::loginData->postCard->size(), 2u);
  const std::vector<PostCard> cards = *GameUILogin::loginData->postCard;
  EXPECT_EQ(cards[0].pointId, route[1]);
  EXPECT_EQ(cards[1].pointId, route[2]);
  EXPECT_EQ(TipsSteps(), (std::vector<std::string>{"text 寄来了写真 Sprite/label_04",
                                                    "card " + GameUIPicture::PlaceName(route[1]),
                                                    "card " + GameUIPicture::PlaceName(route[2])}));

  // ---- One card deleted in the album: gone from the album and from the login data.
  ASSERT_TRUE(Tap("ParkHome"));
  ASSERT_TRUE(Tap("HomePicture"));
  GameUIPicture& album = *GameUIPicture::instance();
  ASSERT_TRUE(album.IsShow());
  ASSERT_TRUE(Tap("PictureCell1"));
  EXPECT_EQ(album.photoLabel->text, GameUIPicture::PlaceName(route[1]));
  EXPECT_EQ(album.bigPhoto->bg->texture, "Texture/" + *XmlManager::GetValue(XmlManager::XmlType::PostcardTemplate,
                                                                            cards[0].templateId, "mappic"));
  ASSERT_TRUE(Tap("AlbumDelete"));
  EXPECT_EQ(MessageText(), GameUIPicture::kDeleteText);
  ASSERT_TRUE(TapAndWait("Yes"));
  EXPECT_EQ(MessageText(), "") << "the server agreed";
  ASSERT_EQ(GameUILogin::loginData->postCard->size(), 1u);
  EXPECT_EQ(GameUILogin::loginData->postCard->front().id, cards[1].id);
  EXPECT_EQ(NetData::playerData->mPhotoList->size(), 1u);
  const std::string albumNow = world.Command("show GameUIPicture/Scroll");
  EXPECT_NE(albumNow.find("PictureCell2 [hidden]"), std::string::npos) << albumNow;
  ASSERT_TRUE(Tap("AlbumClose"));
  EXPECT_TRUE(EndToEndWorld::Shown("GameUIHome"));

  // ---- The journey's end: the next poll brings the pet home.
  const Travel last = *GameUILogin::loginData->travel;
  const std::int64_t legsLeft = static_cast<std::int64_t>(route.size()) - 3;
  AdvanceServer(last.thisEndTime + legsLeft * server::TravelCycle::kMaxLegSeconds + 1 - ServerNow());
  ASSERT_TRUE(NextPoll(61));
  EXPECT_EQ(MessageText(), name + "好像已经回家了");
  const LoginData homecoming = *GameUILogin::loginData;
  ASSERT_GT(homecoming.diamondAdd, 0) << "the diamonds it brought";
  std::vector<std::string> giftIcons;
  std::vector<int> specialties;
  std::size_t specialtyUnits = 0;
  for (const itemdataJson& item : homecoming.item) {
    if (item.notReadCount > 0) {
      giftIcons.push_back(NetData::playerData->mItemDic.at(item.templateId).icon);
      if (item.templateId / 100 == 18) {
        specialties.push_back(item.templateId);
        specialtyUnits += static_cast<std::size_t>(item.notReadCount);
      }
    }
  }
  ASSERT_EQ(specialtyUnits, route.size() - 2) << "a specialty of every point (two points may bring the same)";
  ASSERT_TRUE(Tap("Yes"));
  ASSERT_TRUE(Entered());
  EXPECT_NE(NetData::playerData->lumoState, LumoState::none) << "at home";
  std::string gifts = "gifts";
  for (const std::string& icon : giftIcons) {
    gifts += " " + icon;
  }
  std::vector<std::string> told = {"text " + name + "回到家了！！ Sprite/label_01", "text 收到了礼物 Sprite/label_03",
                                   gifts, "diamonds " + std::to_string(homecoming.diamondAdd)};
  if (route.size() > 4) {
    // A card of a point reached after the login is news of the homecoming.
    told.push_back("text 寄来了写真 Sprite/label_04");
    for (std::size_t point = 3; point + 1 < route.size(); ++point) {
      told.push_back("card " + GameUIPicture::PlaceName(route[point]));
    }
  }
  EXPECT_EQ(TipsSteps(), told);

  // ---- The collection book marks the specialties it brought back.
  ASSERT_TRUE(Tap("ParkHome"));
  ASSERT_TRUE(TapAndWait("HomeTujian"));
  GameUITujian& book = *GameUITujian::instance();
  ASSERT_EQ(book.nowState, GameUITujian::kSpecialties);
  for (const auto& cell : book.cellList) {
    if (!cell || !cell->gameObject().activeInHierarchy()) {
      continue;
    }
    const int id = cell->itemData.itemTemplateId;
    const bool brought = std::find(specialties.begin(), specialties.end(), id) != specialties.end();
    EXPECT_EQ(cell->icon->spriteName, brought ? NetData::playerData->mItemDic.at(id).icon : TujianCell::kUnknownSprite)
        << "specialty " << id;
  }

  // ---- Every request of the journey carried its fields in order, with the "?" where it belongs.
  const std::vector<std::string> common = {"accountId", "session", "tLanguageEnum"};
  struct Endpoint {
    std::string target;  // the path as sent
    std::vector<std::string> fields;
  };
  const std::map<std::string, Endpoint> endpoints = {
      {"/TravelUpdate.php", {"/TravelUpdate.php?", common}},
      {"/BabyBagPush.php", {"/BabyBagPush.php", {"accountId", "session", "tLanguageEnum", "templateId"}}},
      {"/RemovePostCard.php", {"/RemovePostCard.php?", {"accountId", "session", "tLanguageEnum", "id"}}},
      {"/GetAchievement.php", {"/GetAchievement.php?", common}},
      {"/Login.php",
       {"/Login.php",
        {"platType", "platId", "deviceId", "versionName", "subChannel", "language", "session", "tKey", "tLanguageEnum",
         "tChannel", "tDeviceId", "tVersionId", "tPacketName", "tSystemPlat", "tDeviceMode", "tOperatingSystem",
         "tGraphicsDeviceName"}}},
  };
  std::map<std::string, int> sent;
  for (const RecordedRequest& request : world.Proxy().Requests()) {
    const auto endpoint = endpoints.find(request.path);
    if (endpoint == endpoints.end()) {
      continue;
    }
    SCOPED_TRACE(request.path + " #" + std::to_string(++sent[request.path]));
    EXPECT_EQ(request.target, endpoint->second.target);
    EXPECT_EQ(request.FieldNames(), endpoint->second.fields);
    EXPECT_EQ(nlohmann::json::parse(request.reply, nullptr, false).value("errCode", -1), 0) << request.reply;
  }
  EXPECT_EQ(sent["/BabyBagPush.php"], 2);
  EXPECT_EQ(sent["/RemovePostCard.php"], 1);
  EXPECT_EQ(sent["/GetAchievement.php"], 1);
  EXPECT_EQ(sent["/Login.php"], 2);
  // The polls of the departure, the leg's end, the second leg and the homecoming, the
  // phone's two openings and the one when the game came back.
  EXPECT_GE(sent["/TravelUpdate.php"], 7);
}

}  // namespace
