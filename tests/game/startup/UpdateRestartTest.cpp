// The update in a process of its own, killed (SIGKILL) at random moments and started again
// on the same data folder, as a phone does when the player swipes the game away. Each kill
// leaves the device in a state the next start can resume from: no corrupt cache entry, no
// stored version whose bundles are missing; the last start finishes the update.
//
// The moments are random, from a seed printed with the test's output; set LUMO_KILL_SEED to
// replay a run. Every child is forked while this process has no thread: the back end runs in
// a child of its own.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "base/LogCapture.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/play/GameComponents.h"
#include "game/startup/ContentRollback.h"
#include "game/startup/GameStartUp.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/VersionManager.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "support/ClientServices.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using lumo::test::PublishedUpdate;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 6;
constexpr int kKillsPerRun = 2;

// The back end in a child process that lives until it is killed (or this process ends).
class ServerProcess {
public:
  explicit ServerProcess(const server::ServerConfig& config)
  {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
      throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
      close(pipeEnds[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      try {
        server::ServerLog::SetStandardError(false);
        server::Server backEnd(config);
        backEnd.Start();
        const std::string line = backEnd.BaseUrl() + "\n";
        if (write(pipeEnds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
          for (;;) {
            pause();
          }
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "back end: %s\n", e.what());
      }
      _exit(1);
    }
    close(pipeEnds[1]);
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
      baseUrl_ += c;
    }
    close(pipeEnds[0]);
  }
  ~ServerProcess()
  {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Empty when the back end did not start.
  const std::string& BaseUrl() const { return baseUrl_; }

private:
  pid_t pid_ = -1;
  std::string baseUrl_;
};

// A whole client process state on `root` (as the executable sets it up), run until the
// version step is done or `frames` frames have passed.
bool UpdateOnce(const fs::path& root, const std::string& baseUrl, const std::string& sdkKey, int frames)
{
  base::LogCapture quiet;
  auto settings = lumo::test::ClientBuildSettings();
  settings->Override("server.baseUrlTest", baseUrl);
  settings->Override("server.baseUrlOnline", baseUrl);
  settings->Override("meta.QuorSdkKey", sdkKey);
  lumo::test::InstallClientServices(root, std::move(settings));
  // The packaged language table; its name depends on the system language, which the plugin tells.
  const fs::path language = root / "assets" / "XML" / (XmlManager::GetLanguageTableName() + ".xml");
  if (!fs::exists(language)) {
    lumo::test::WriteFile(language, R"(<root><group><language id="-1201" name="好"/></group></root>)");
  }
  RegisterGameComponents();
  GameStartUp::Install();
  lumo::test::GameFixture::ResetGameStatics();
  DownloadManager::ResetStatics();

  // These starts stand for whole clients that reach the login panel after their version step:
  // none counts as a start that failed on new content (what is under test is the update).
  ContentRollback::Confirm();
  engine::Engine loop(std::make_unique<engine::VirtualClock>());
  loop.SetHttp(std::make_unique<engine::HttpClient>(engine::HttpSettings{5, 2}));
  using Listener = lumo::test::ClientUnderTest::Listener;
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
  engine::GameObject::Create("LogoPanel")->AddComponent<LogoPanel>();
  Listener* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
  VersionManager::instance()->AddEvent(VersionManager::EVENT_VERSIONOK,
                                       eventHandler::Bind(listener, &Listener::OnVersionOk));
  for (int frame = 0; frame < frames && listener->versionOk == 0; ++frame) {
    loop.Http().Wait(std::chrono::milliseconds(2));
    loop.RunFrames(1);
  }
  return listener->versionOk > 0;
}

// Forks a client on `root`; it exits 0 once the version step is done, 2 when it is not done
// within its frames (a generous watchdog: a loaded machine runs few transfers a frame).
pid_t StartClient(const fs::path& root, const std::string& baseUrl, const std::string& sdkKey)
{
  const pid_t pid = fork();
  if (pid != 0) {
    return pid;
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  int code = 3;
  try {
    code = UpdateOnce(root, baseUrl, sdkKey, 30000) ? 0 : 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "client: %s\n", e.what());
  }
  _exit(code);
}

// How the child ended: "killed", "exit N" or "signal N".
std::string Ended(int status)
{
  if (WIFSIGNALED(status)) {
    return WTERMSIG(status) == SIGKILL ? "killed" : "signal " + std::to_string(WTERMSIG(status));
  }
  return "exit " + std::to_string(WEXITSTATUS(status));
}

struct UpdateRestartTest : ::testing::Test {
  UpdateRestartTest() : published(400 * 1024)
  {
    config = lumo::test::TestBackEndConfig(dir.Path());
    published.WriteTo(config.contentDir);
  }

  // A device with the package installed and 1.9.0 as its content.
  fs::path FreshDevice(const std::string& name) const
  {
    const fs::path root = dir / name;
    engine::PreferenceStore(root / "data" / "prefs.sqlite").SetString("type", PublishedUpdate::kInstalled);
    return root;
  }

  std::string Check(const fs::path& root, const std::string& baseUrl) const
  {
    const engine::PreferenceStore prefs(root / "data" / "prefs.sqlite");
    const engine::BundleCache cache(root / "data" / "BundleCache");
    return published.Violation(prefs, cache, baseUrl + "/content/");
  }

  lumo::test::TempDir dir;
  server::ServerConfig config;
  PublishedUpdate published;
};

TEST_F(UpdateRestartTest, KilledAtRandomMomentsTheUpdateResumesAndStoresOnlyCompleteVersions)
{
  const ServerProcess backEnd(config);
  ASSERT_FALSE(backEnd.BaseUrl().empty()) << "the back end did not start";

  // One undisturbed run gives the span the kills are spread over.
  const fs::path calibration = FreshDevice("calibration");
  const auto start = Clock::now();
  int status = 0;
  waitpid(StartClient(calibration, backEnd.BaseUrl(), *config.sdkKey), &status, 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_EQ(Ended(status), "exit 0");
  ASSERT_EQ(Check(calibration, backEnd.BaseUrl()), "");

  std::random_device device;
  const char* given = std::getenv("LUMO_KILL_SEED");
  const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : device();
  std::cout << "kill seed " << seed << " (LUMO_KILL_SEED), undisturbed update " << span.count() << " us\n";
  RecordProperty("kill_seed", std::to_string(seed));
  std::mt19937 random(seed);
  // Within the first half of an undisturbed run: a device that was killed before has less
  // left to do, and a loaded machine runs the kills slower or faster than the calibration.
  std::uniform_int_distribution<std::int64_t> moment(0, span.count() / 2);

  int killedMidway = 0;
  for (int run = 0; run < kRuns; ++run) {
    const fs::path root = FreshDevice("device" + std::to_string(run));
    for (int kill = 0; kill < kKillsPerRun; ++kill) {
      const auto delay = std::chrono::microseconds(moment(random));
      SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ", kill " +
                   std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
      const pid_t client = StartClient(root, backEnd.BaseUrl(), *config.sdkKey);
      std::this_thread::sleep_for(delay);
      ::kill(client, SIGKILL);
      waitpid(client, &status, 0);
      const std::string ended = Ended(status);
      EXPECT_TRUE(ended == "killed" || ended == "exit 0") << ended;
      killedMidway += ended == "killed" ? 1 : 0;
      EXPECT_EQ(Check(root, backEnd.BaseUrl()), "");
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ", restart");
    waitpid(StartClient(root, backEnd.BaseUrl(), *config.sdkKey), &status, 0);
    EXPECT_EQ(Ended(status), "exit 0");
    EXPECT_EQ(Check(root, backEnd.BaseUrl()), "");
    const engine::PreferenceStore prefs(root / "data" / "prefs.sqlite");
    EXPECT_EQ(prefs.GetString("type"), PublishedUpdate::kNewest);
    // Leftovers of the killed runs are gone: the cache holds the newest bundles only.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(root / "data" / "BundleCache")) {
      ++files;
    }
    EXPECT_EQ(files, published.Newest().size());
  }
  // Kills after the end prove nothing; most must have landed while the update ran.
  EXPECT_GE(killedMidway, kRuns * kKillsPerRun / 2) << "seed " << seed;
}

}  // namespace
