// The servers stopped while the player waits: at a fresh start and at a guest login the player
// is told within ten seconds, in their language, that the server cannot be reached; the
// requests are tried again all the while, and once the server is back the run goes on by
// itself, with a tip that says so. The back end is "stopped" behind the recording proxy, which
// then answers every request as a gateway without its server does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "EndToEndWorld.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/core/FrameTime.h"
#include "engine/ui/UILabel.h"
#include "game/content/XmlManager.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/ServerNotice.h"
#include "game/startup/login/GameUILogin.h"

namespace {

using lumo::test::EndToEndWorld;
using QuorSDK::QuorAccountManager;

constexpr int kTenSeconds = 10 * 45;
constexpr int kFiveSeconds = 5 * 45;

bool Shown(const std::string& panel)
{
  const auto shown = EndToEndWorld::ShownPanels();
  return std::find(shown.begin(), shown.end(), panel) != shown.end();
}

bool OnLoginScreen()
{
  QuorAccountManager* window = QuorAccountManager::Existing();
  return Shown("LoginPanel") && window != nullptr && window->IsRootShown() &&
         window->State() == QuorSDK::UIState::Login;
}

bool Telling()
{
  ServerNotice* notice = ServerNotice::instance();
  return notice != nullptr && notice->Telling();
}

class ServerUnreachableEndToEndTest : public ::testing::Test {
protected:
  std::size_t RequestCount() const { return world.Proxy().Requests().size(); }
  bool PrintedLine(const std::string& line) { return world.Printed().find(line) != std::string::npos; }

  EndToEndWorld world;
};

TEST_F(ServerUnreachableEndToEndTest, AFreshStartTellsThePlayerKeepsTryingAndGoesOnOnceTheServerIsBack)
{
  world.SetBackEndDown(true);
  world.StartClient({std::string(engine::DeviceInfo::kLanguageSetting) + "=en_US"});
  const float started = engine::Time::time();

  ASSERT_TRUE(world.RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  EXPECT_LE(engine::Time::time() - started, 10.0f);
  world.RunFrames(1);
  EXPECT_TRUE(PrintedLine("tip: Cannot reach the server. Trying again…")) << world.Printed();
  LogoPanel* logo = LogoPanel::instance();
  ASSERT_NE(logo, nullptr) << "the start-up is still on the logo";
  ASSERT_TRUE(logo->noticeLabel);
  EXPECT_EQ(logo->noticeLabel->text, "Cannot reach the server. Trying again…");

  const std::size_t tried = RequestCount();
  world.RunFrames(kFiveSeconds);
  EXPECT_GT(RequestCount(), tried) << "the start-up keeps asking";
  EXPECT_TRUE(Telling());

  world.SetBackEndDown(false);
  ASSERT_TRUE(world.RunUntil(OnLoginScreen)) << "the start-up did not go on by itself";
  EXPECT_FALSE(Telling());
  EXPECT_TRUE(PrintedLine("tip: Connected to the server again")) << world.Printed();
}

TEST_F(ServerUnreachableEndToEndTest, AGuestLoginTellsThePlayerKeepsTryingAndLogsInOnceTheServerIsBack)
{
  world.StartClient();
  ASSERT_TRUE(world.RunUntil(OnLoginScreen));
  QuorAccountManager* window = QuorAccountManager::Existing();
  ASSERT_TRUE(window->guestBtn);

  world.SetBackEndDown(true);
  ASSERT_TRUE(world.Tap(window->guestBtn->gameObject().Name()));
  ASSERT_TRUE(world.RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  world.RunFrames(1);
  EXPECT_TRUE(PrintedLine("tip: 无法连接服务器，正在重试…")) << world.Printed();

  const std::size_t tried = world.Proxy().RequestsTo("/sdk/QuickLogin.php").size();
  world.RunFrames(kFiveSeconds);
  EXPECT_GT(world.Proxy().RequestsTo("/sdk/QuickLogin.php").size(), tried) << "the login is sent again";
  EXPECT_TRUE(OnLoginScreen()) << "the window still waits for the login";

  world.SetBackEndDown(false);
  ASSERT_TRUE(world.RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }))
      << "the login did not go through by itself";
  EXPECT_FALSE(Telling());
  EXPECT_TRUE(PrintedLine("tip: 已重新连接服务器")) << world.Printed();
  EXPECT_EQ(world.Proxy().RequestsTo("/Login.php").size(), 1u) << "one game login once the SDK answered";
}

}  // namespace
