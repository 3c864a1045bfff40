// The travel screens against the real back end (lumo-server's game rules in-process, on the
// sample content), its game clock moved by hand and the client's device clock set to it: the
// phone at home and on a journey's legs as the server reports them, and the postcard the pet
// sends told by the start-up tips and deleted there, gone from the album afterwards.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "TravelScreensWorld.h"
#include "game/city/GameUIPark.h"
#include "game/city/GameUIPhone.h"
#include "game/city/GameUIPicture.h"
#include "game/city/ShowTipsPanel.h"
#include "game/e2e/EndToEndWorld.h"
#include "game/support/TestBackEnd.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "server/GameClock.h"
#include "server/Server.h"
#include "server/game/GameService.h"
#include "server/game/TravelCycle.h"

namespace {

using lumo::test::TravelScreensWorld;

struct TravelScreensBackEndTest : ::testing::Test, TravelScreensWorld {
  TravelScreensBackEndTest()
  {
    server::ServerConfig config = lumo::test::TestBackEndConfig(dir.Path());
    config.contentDir = lumo::test::EndToEndWorld::SampleContent();
    backEnd = std::make_unique<server::Server>(config);
    backEnd->AddService([](const server::ServiceContext& c) { return std::make_unique<server::GameService>(c, 7); });
    backEnd->Start();
    NetData::basicUrl = backEnd->BaseUrl();
    client = std::make_unique<httplib::Client>("127.0.0.1", backEnd->Port());
    LogIn(VisitorLogin());
    FollowServerClock();
  }

  // A visitor login of this device, as the server answers it.
  std::string VisitorLogin()
  {
    const auto login = client->Post("/login", httplib::Params{{"usr", "device-77"},
                                                               {"pwd", "visit1"},
                                                               {"visitor", "1"},
                                                               {"device", "device-77"},
                                                               {"versionName", "1.9.0"},
                                                               {"check", "Android_12"}});
    EXPECT_TRUE(login && login->status == 200);
    return login ? login->body : "";
  }

  // The game clock moves on; the device clock follows it, as the client's clock does.
  void Advance(std::int64_t seconds)
  {
    backEnd->Clock().Advance(seconds * 1000);
    FollowServerClock();
  }
  void FollowServerClock() { TimeManager::SetDeviceClock(static_cast<double>(backEnd->Clock().NowMillis())); }

  // A request of the player's, sent beside the client; the reply body.
  std::string Post(const std::string& path, httplib::Params fields)
  {
    const auto& account = *NetData::playerData->accountData;
    fields.emplace("accountId", account.id);
    fields.emplace("session", account.session);
    fields.emplace("tLanguageEnum", "1");
    const auto reply = client->Post(path.c_str(), fields);
    EXPECT_TRUE(reply) << path;
    const std::string body = reply ? reply->body : "";
    EXPECT_NE(body.find("\"errCode\":0"), std::string::npos) << path << ": " << body;
    return body;
  }

  ::testing::AssertionResult OpenPhone()
  {
    GameUIPhone& phone = *GameUIPhone::instance();
    phone.ButtonClose();
    phone.RefreshData();
    return RunUntil([&] { return phone.IsShow(); }, "the phone to open on the server's reply");
  }

  std::unique_ptr<server::Server> backEnd;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(TravelScreensBackEndTest, ThePhoneFollowsTheJourneyAndTheTipsTellOfItsPostcard)
{
  GameUIPhone& phone = *GameUIPhone::instance();
  ASSERT_TRUE(OpenPhone());
  EXPECT_FALSE(phone.travel);
  EXPECT_EQ(phone.lumo->transform().localPosition, phone.fangzi->transform().localPosition);

  // Food in the bag and half an hour at home: the server sends the pet away.
  Post("/BabyBagPush.php", {{"templateId", "1101"}});
  Advance(server::TravelCycle::kHomeSeconds);
  ASSERT_TRUE(OpenPhone());
  ASSERT_TRUE(phone.travel);
  EXPECT_TRUE(GameUIPark::instance()->iShowRelogin) << "the change of the travel flag asks for the reload";
  Reload();
  ShowTipsPanel& tips = *ShowTipsPanel::instance();
  tips.Show();
  EXPECT_EQ(tips.tipsLabel->text, "Lumo出去旅行了！");
  tips.ShowTips();
  EXPECT_FALSE(tips.IsShow()) << "nothing more to tell yet";

  const std::vector<int> route = GameUIPhone::ReadPath(phone.travel->path);
  ASSERT_GE(route.size(), 3u);
  EXPECT_EQ(phone.travel->thisPointId, route[0]);
  EXPECT_EQ(phone.ShownSegments().size(), 1u) << "the first leg only";

  // Halfway through the first leg the pet is halfway to the next point.
  const Travel leg = *phone.travel;
  Advance((leg.thisEndTime - leg.thisBeginTime) / 2 - (backEnd->Clock().NowSeconds() - leg.thisBeginTime));
  Seconds(1.1);
  const auto from = *GameUIPhone::PointPosition(route[0]);
  const auto to = *GameUIPhone::PointPosition(route[1]);
  const float r = GameUIPhone::LegRatio(leg, TimeManager::GetEpochSyn());
  EXPECT_NEAR(r, 0.5, 0.02);
  EXPECT_NEAR(phone.lumo->transform().localPosition.x, from.x + (to.x - from.x) * r, 0.5);
  EXPECT_NEAR(phone.lumo->transform().localPosition.y, from.y + (to.y - from.y) * r, 0.5);

  // The leg ends: the phone asks for refreshes, and the next reply moves the pet on.
  Advance(leg.thisEndTime - backEnd->Clock().NowSeconds() + 1);
  Seconds(1.1);
  ASSERT_TRUE(RunUntil([&] { return phone.travel && phone.travel->thisPointId == route[1]; },
                       "the main city's poll to bring the next leg"));
  EXPECT_EQ(phone.ShownSegments().size(), 2u);

  // At the next login the tips tell of the card the pet sent from the point it reached, and
  // it is deleted there.
  LogIn(VisitorLogin());
  ASSERT_EQ(GameUILogin::loginData->postCard->size(), 1u);
  EXPECT_EQ(GameUILogin::loginData->postCard->front().pointId, route[1]);
  tips.Show();
  EXPECT_EQ(tips.tipsLabel->text, "寄来了写真");
  tips.ShowTips();
  ASSERT_TRUE(tips.photoObj->activeSelf());
  EXPECT_EQ(tips.photoLabel->text, GameUIPicture::PlaceName(route[1]));
  tips.DelPhoto();
  ShowMessage::instance()->ComfirmBtn();
  ASSERT_TRUE(RunUntil([&] { return !tips.IsShow(); }, "the tips to go on after the deletion and end"));
  EXPECT_FALSE(ShowMessage::instance()->IsShow()) << "the server agreed";
  EXPECT_TRUE(GameUILogin::loginData->postCard->empty());
  EXPECT_TRUE(NetData::playerData->mPhotoList->empty());
  EXPECT_EQ(Post("/TravelUpdate.php?", {}).find("\"templateId\":3000"), std::string::npos)
      << "the server's state has no card either";
}

}  // namespace
