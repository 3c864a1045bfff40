// The client's clock against a back end whose game clock runs 600 times faster and two days
// ahead, on a device whose clock is an hour behind: every game reply brings the server's time,
// and the corrected epoch the screens read follows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EndToEndWorld.h"
#include "base/DecimalText.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "game/content/XmlManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetWorkManager.h"
#include "game/net/ServerClock.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/login/GameUILogin.h"
#include "server/GameClock.h"
#include "support/ClockReader.h"

namespace {

using lumo::test::EndToEndWorld;

constexpr std::int64_t kHourMs = 3600 * 1000;

// The game clock the back end put on the last reply to `path`, in seconds.
std::int64_t LastClock(const EndToEndWorld& world, const std::string& path)
{
  const auto replies = world.Proxy().RequestsTo(path);
  if (replies.empty()) {
    ADD_FAILURE() << "no reply to " << path;
    return 0;
  }
  const std::string header = replies.back().ReplyHeader(ServerClock::kGameTimeHeader);
  return base::ParseDecimal<std::int64_t>(header).value_or(0) / 1000;
}

TEST(ServerClockEndToEndTest, TheCorrectedEpochFollowsAScaledGameClockOnADeviceAnHourOff)
{
  EndToEndWorld world([](server::ServerConfig& config) { config.timeScale = 600; });
  world.Backend().Clock().Advance(48 * kHourMs);
  world.StartClient();
  TimeManager::SetDeviceClock(TimeManager::GetEpochMill() - kHourMs);
  ASSERT_TRUE(world.RunUntil([] {
    auto* window = QuorSDK::QuorAccountManager::Existing();
    return window != nullptr && window->guestBtn && window->guestBtn->gameObject().activeInHierarchy();
  }));
  ASSERT_TRUE(world.Tap(QuorSDK::QuorAccountManager::Existing()->guestBtn->gameObject().Name()));
  ASSERT_TRUE(world.RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }));

  const std::int64_t device = TimeManager::GetEpoch();
  const std::int64_t login = LastClock(world, "/Login.php");
  const std::int64_t serverNow = world.Backend().Clock().NowSeconds();
  EXPECT_GT(login - device, 49 * 3600 - 60) << "two days ahead of the machine, and the device an hour behind it";
  // After the reply only the frames of the table load have passed on the client's clock.
  EXPECT_GE(TimeManager::GetEpochSyn(), login - 1);
  EXPECT_LE(TimeManager::GetEpochSyn(), login + 60);
  EXPECT_LE(TimeManager::GetEpochSyn(), serverNow + 1);

  // A poll an hour of game time later brings the clock along again.
  world.Backend().Clock().Advance(kHourMs);
  auto* reader = lumo::test::ClockReader::Listen();
  NetWorkManager::instance()->SendHttp(NetData::basicUrl + "/TravelUpdate.php?", PlayerData::CommonParameters());
  ASSERT_TRUE(world.RunUntil([&] { return reader->seen.has_value(); }));
  const std::int64_t seenByHandler = reader->seen.value_or(0);
  const std::int64_t polled = LastClock(world, "/TravelUpdate.php");
  EXPECT_GE(polled - login, 3600) << "the server's clock moved an hour and more";
  EXPECT_GE(seenByHandler, polled - 1) << "the poll's own handler reads the new clock";
  EXPECT_LE(seenByHandler, polled + 2);
}

}  // namespace
