/*
 * Checks how the game's clock follows the server's time carried in HTTP replies. The fixture
 * starts a loopback server whose routes differ only in the time headers they send, then shifts the
 * device clock away from the server's. Ask posts to one route, runs frames until a listener has
 * noted the corrected time, and returns it in seconds. The tests compare that value and
 * TimeManager's static gaps with serverMs, so serverMs has to be fixed before the device clock
 * moves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "game/core/GameControl.h"
#include "game/core/TimeManager.h"
#include "game/net/NetWorkManager.h"
#include "game/net/ServerClock.h"
#include "support/ClockReader.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

constexpr std::int64_t kHourMs = 3600 * 1000;

// A back end whose clock runs five hours ahead of the machine's, and a device whose clock
// runs an hour behind it: the server's time is six hours ahead of the device's.
class ServerClockTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  ServerClockTest()
  {
    // Read before SetDeviceClock below shifts the clock. With the machine at 10:00 the server says
    // 15:00 and the device 9:00, which gives the six hours the tests expect.
    serverMs = static_cast<std::int64_t>(TimeManager::GetEpochMill()) + 5 * kHourMs;
    const auto route = [this](const char* path, std::function<void(httplib::Response&)> headers) {
      server_.Server().Post(path, [headers](const httplib::Request&, httplib::Response& res) {
        headers(res);
        res.set_content(R"({"errCode":0})", "application/json");
      });
    };
    const std::string game = std::string(ServerClock::kGameTimeHeader);
    const std::string clock = std::to_string(serverMs);
    const std::string date = engine::HttpDate::Format(serverMs);
    // The handlers run after this constructor has returned, so they hold copies of the header
    // texts and not references to its locals.
    route("/game", [=](httplib::Response& res) { res.set_header(game, clock); });
    route("/date", [=](httplib::Response& res) { res.set_header("Date", date); });
    route("/bad", [=](httplib::Response& res) {
      res.set_header(game, "soon");
      res.set_header("Date", date);
    });
    route("/far", [=](httplib::Response& res) { res.set_header(game, "99999999999999999"); });
    route("/none", [](httplib::Response&) {});
    server_.Server().set_keep_alive_max_count(1);
    server_.Start();
    engine.SetHttp(std::make_unique<engine::HttpClient>());
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>()->StopAllCoroutines();
    TimeManager::SetDeviceClock(TimeManager::GetEpochMill() - kHourMs);
  }

  // The corrected clock the reply's handler saw, in seconds.
  std::int64_t Ask(const char* path)
  {
    // The listener is in place before the request goes out, so the reply cannot arrive unheard. If
    // no reply comes, RunUntil fails the test and 0 is returned.
    auto* reader = lumo::test::ClockReader::Listen();
    NetWorkManager::instance()->SendHttp(server_.Url(path));
    EXPECT_TRUE(RunUntil([&] { return reader->seen.has_value(); }, std::string("the reply of ") + path));
    return reader->seen.value_or(0);
  }

  lumo::test::LoopbackHttpServer server_;
  std::int64_t serverMs = 0;
};

TEST_F(ServerClockTest, TheHandlersOfAReplySeeTheServersClockOnADeviceAnHourOff)
{
  const std::int64_t device = TimeManager::GetEpoch();
  EXPECT_EQ(TimeManager::GetEpochSyn(), device) << "no reply yet: the device's own clock";

  const std::int64_t followed = Ask("/game");
  // A few frames of the virtual clock lie between the reply and its handler.
  EXPECT_GE(followed, serverMs / 1000 - 1);
  EXPECT_LE(followed, serverMs / 1000 + 2);
  EXPECT_NEAR(static_cast<double>(TimeManager::gapTimeWithServer), 6 * 3600, 3);
  EXPECT_NEAR(static_cast<double>(TimeManager::gapMillTimeWithServer), 6.0 * kHourMs, 3000);
  EXPECT_NEAR(TimeManager::GetEpochSynMill(), static_cast<double>(serverMs), 3000);
  const auto base = TimeManager::instance()->serverTime().time_since_epoch().count();
  // The tolerance is centred three seconds back, so the base may lie up to six seconds before
  // serverMs but not after it.
  EXPECT_NEAR(static_cast<double>(base), static_cast<double>(serverMs - 3000), 3000)
      << "the server time base too, as InitTime takes it";
}

TEST_F(ServerClockTest, TheDateServesWhereTheGameClockIsMissingOrDoesNotRead)
{
  struct Case {
    const char* path;
    bool follows;
    const char* logged;
  };
  // The /far number would fit in a std::int64_t and is still refused as a time. Its route sets no
  // Date to fall back on, unlike /bad.
  const Case cases[] = {
      {"/date", true, nullptr},
      {"/bad", true, "X-Lumo-Game-Time \"soon\" is not a time"},
      {"/far", false, "X-Lumo-Game-Time \"99999999999999999\" is not a time"},
      {"/none", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The gap is static and outlives a request. Without the reset, /far would still show the six
    // hours that /bad left behind.
    TimeManager::gapTimeWithServer = 0;
    const std::int64_t seen = Ask(c.path);
    if (c.follows) {
      EXPECT_NEAR(static_cast<double>(seen), static_cast<double>(serverMs / 1000), 3);
    } else {
      EXPECT_EQ(TimeManager::gapTimeWithServer, 0) << "a reply without a usable time changes nothing";
    }
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

}  // namespace
