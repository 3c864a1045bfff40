// The servers stopped while the player waits: at a fresh start, at a guest login and in the
// middle of the content update the player
// is told within ten seconds, in their language, that the server cannot be reached; the
// requests are tried again all the while, and once the server is back the run goes on by
// itself, with a tip that says so. The back end is "stopped" behind the recording proxy, which
// then answers every request as a gateway without its server does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "EndToEndWorld.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/core/FrameTime.h"
#include "engine/ui/UILabel.h"
#include "game/content/XmlManager.h"
#include "game/core/SaveManager.h"
#include "game/startup/VersionManager.h"
#include "tools/publisher/PublishFrontEnd.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/ServerNotice.h"
#include "game/startup/login/GameUILogin.h"
#include "game/startup/VersionManagerTestSupport.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::EndToEndWorld;
using QuorSDK::QuorAccountManager;

// Counted in frames, 45 to the second: 450 here and 225 below.
constexpr int kTenSeconds = 10 * 45;
constexpr int kFiveSeconds = 5 * 45;

bool OnLoginScreen()
{
  return EndToEndWorld::Shown("LoginPanel") && EndToEndWorld::WindowOnLoginPage();
}

// A notice that does not exist yet counts as not telling, so this can be polled from the first
// frame on.
bool Telling()
{
  ServerNotice* notice = ServerNotice::instance();
  return notice != nullptr && notice->Telling();
}

// Googletest builds the fixture anew for each test, so the request list and the printed text of
// one test never reach the next.
class ServerUnreachableEndToEndTest : public ::testing::Test {
protected:
  std::size_t RequestCount() const { return world.Proxy().Requests().size(); }
  bool PrintedLine(const std::string& line) { return world.Printed().find(line) != std::string::npos; }

  EndToEndWorld world;
};

TEST_F(ServerUnreachableEndToEndTest, AFreshStartTellsThePlayerKeepsTryingAndGoesOnOnceTheServerIsBack)
{
  // Down before the client starts, so that not even its first request gets an answer.
  world.SetBackEndDown(true);
  // English is asked for here; the other tests set no language and expect the Chinese texts.
  world.StartClient({std::string(engine::DeviceInfo::kLanguageSetting) + "=en_US"});
  const float started = engine::Time::time();

  ASSERT_TRUE(world.RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  EXPECT_LE(engine::Time::time() - started, 10.0f);
  // The wait ends as soon as the notice is telling; the printed tip and the label are read one
  // frame later.
  world.RunFrames(1);
  EXPECT_TRUE(PrintedLine("tip: Cannot reach the server. Trying again…")) << world.Printed();
  LogoPanel* logo = LogoPanel::instance();
  ASSERT_NE(logo, nullptr) << "the start-up is still on the logo";
  ASSERT_TRUE(logo->noticeLabel);
  EXPECT_EQ(logo->noticeLabel->text, "Cannot reach the server. Trying again…");

  const std::size_t tried = RequestCount();
  // Counts the frames without the overlay. Looking after each of the 225 frames catches a gap of a
  // single frame between two tries, which one look at the end would miss.
  int overlayDown = 0;
  for (int frame = 0; frame < kFiveSeconds; ++frame) {
    world.RunFrames(1);
    overlayDown += QuorSDK::QuorLoadingOverlay::IsShown() ? 0 : 1;
  }
  EXPECT_GT(RequestCount(), tried) << "the start-up keeps asking";
  EXPECT_EQ(overlayDown, 0) << "the overlay stays up between the tries instead of coming and going";
  EXPECT_TRUE(Telling());

  // Nothing is tapped or restarted from here on, so reaching the login screen shows that the
  // client's own retries carried it there.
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

  // Stopped only once the login screen is up, so the start-up is over and the login is what meets
  // the dead server.
  world.SetBackEndDown(true);
  ASSERT_TRUE(world.Tap(window->guestBtn->gameObject().Name()));
  ASSERT_TRUE(world.RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  world.RunFrames(1);
  EXPECT_TRUE(PrintedLine("tip: 无法连接服务器，正在重试…")) << world.Printed();

  // The proxy records refused requests too, so each new try raises this count although none is
  // answered.
  const std::size_t tried = world.Proxy().RequestsTo("/sdk/QuickLogin.php").size();
  world.RunFrames(kFiveSeconds);
  EXPECT_GT(world.Proxy().RequestsTo("/sdk/QuickLogin.php").size(), tried) << "the login is sent again";
  EXPECT_TRUE(OnLoginScreen()) << "the window still waits for the login";

  world.SetBackEndDown(false);
  // Both are waited for: the game login's answer and the tables loaded.
  ASSERT_TRUE(world.RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }))
      << "the login did not go through by itself";
  EXPECT_FALSE(Telling());
  EXPECT_TRUE(PrintedLine("tip: 已重新连接服务器")) << world.Printed();
  // Refused requests count as well, so a game login sent before the SDK had answered would make
  // this more than one.
  EXPECT_EQ(world.Proxy().RequestsTo("/Login.php").size(), 1u) << "one game login once the SDK answered";
}

TEST_F(ServerUnreachableEndToEndTest, AGameLoginWhoseServerStopsIsSentAgainUntilItAnswers)
{
  world.StartClient();
  ASSERT_TRUE(world.RunUntil(OnLoginScreen));
  // The SDK answers; the game server behind it does not.
  world.SetBackEndDown(true, "/Login.php");
  // The refusal goes by the start of the path: "/sdk/QuickLogin.php" does not start with
  // "/Login.php" and is still forwarded, so the tap gets through the SDK login and stops at the
  // game login.
  ASSERT_TRUE(world.Tap(QuorAccountManager::Existing()->guestBtn->gameObject().Name()));
  ASSERT_TRUE(world.RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  const std::size_t tried = world.Proxy().RequestsTo("/Login.php").size();
  world.RunFrames(kFiveSeconds);
  EXPECT_GT(world.Proxy().RequestsTo("/Login.php").size(), tried) << "the game login is sent again";
  // A 502 must not be taken for a login: the data stays unset while the tries go on.
  EXPECT_EQ(GameUILogin::loginData, nullptr);

  world.SetBackEndDown(false);
  ASSERT_TRUE(world.RunUntil([] { return GameUILogin::loginData != nullptr && XmlManager::loadFinish; }))
      << "the game login did not go through by itself";
  // The retry resumes at the step that failed. A client that began again from the tap would show a
  // second SDK login here.
  EXPECT_EQ(world.Proxy().RequestsTo("/sdk/QuickLogin.php").size(), 1u) << "the SDK login is not repeated";
  EXPECT_FALSE(Telling());
}

// The sample content with 1.9.1 published on its base: one bundle added to the build folder.
class UpdateUnreachableEndToEndTest : public ::testing::Test {
protected:
  // The order matters: copy the sample, add the bundle, publish, and only then create the world,
  // whose back end is pointed at the finished folder.
  UpdateUnreachableEndToEndTest()
  {
    // Publishing writes into the share, so it works on a copy and the sample the other tests use
    // stays as it was.
    std::filesystem::copy(EndToEndWorld::SampleContent(), content_.Path(),
                          std::filesystem::copy_options::recursive);
    lumo::test::WriteFile(content_ / "Android/news.assetpk", lumo::test::BundleBytes("news", "the 1.9.1 news"));
    lumo::test::WriteFile(content_ / "Android/news.assetpk.manifest", "news");
    publisher::PublishRequest request;
    request.command = publisher::PublishRequest::Command::New;
    request.share = content_.Path();
    request.baseVersion = "1.9.0";
    request.newVersion = "1.9.1";
    request.yes = true;
    std::ostringstream out;
    if (publisher::PublishFrontEnd::Run(request, nullptr, out, out) != 0) {
      // ASSERT macros cannot be used in a constructor. The failure is recorded and the world is
      // still created, so the test body does not dereference a null pointer.
      ADD_FAILURE() << "1.9.1 was not published: " << out.str();
    }
    world = std::make_unique<EndToEndWorld>(
        [this](server::ServerConfig& config) { config.contentDir = content_.Path(); });
  }

  // Declared before the world and therefore destroyed after it: the folder outlives the back end
  // that serves it.
  lumo::test::TempDir content_;
  // A pointer, because the world can be built only after the constructor has published the
  // content.
  std::unique_ptr<EndToEndWorld> world;
};

TEST_F(UpdateUnreachableEndToEndTest, AnUpdateWhoseServerStopsTellsThePlayerAndEndsOnceItIsBack)
{
  // Only paths under the new version's folder are refused. The version request still gets its
  // answer, so the client learns of 1.9.1 and then fails while fetching it.
  const std::string newVersion = "/content/1900001/";
  world->SetBackEndDown(true, newVersion);
  world->StartClient();
  ASSERT_TRUE(world->RunUntil([] { return Telling(); }, kTenSeconds)) << "not told within ten seconds";
  ASSERT_NE(LogoPanel::instance(), nullptr);
  EXPECT_EQ(LogoPanel::instance()->noticeLabel->text, "无法连接服务器，正在重试…");

  // Counts by the start of the path, so a try for any file of the new version is included,
  // whichever one the client is at.
  const auto fetches = [&] {
    std::size_t count = 0;
    for (const auto& request : world->Proxy().Requests()) {
      count += request.path.starts_with(newVersion) ? 1 : 0;
    }
    return count;
  };
  const std::size_t tried = fetches();
  world->RunFrames(kFiveSeconds);
  EXPECT_GT(fetches(), tried) << "the update keeps fetching";
  // The stored version must not run ahead of the files: while the fetches are refused it is not
  // yet 1.9.1, and it becomes so only after the server is back.
  EXPECT_NE(SaveManager::LoadString("type"), "1.9.1");

  world->SetBackEndDown(false);
  ASSERT_TRUE(world->RunUntil(OnLoginScreen)) << "the update did not go on by itself";
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_FALSE(Telling());
}

}  // namespace
