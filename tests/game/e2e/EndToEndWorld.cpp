/*
 * Runs a real server, a recording proxy and a game client inside one test process, and lets a test
 * drive the client frame by frame. The constructor brings up the server and then the proxy, which
 * live as long as the object, while clients can be started, stopped and replaced on the same data
 * folders. The client is given the proxy's address, so its requests can be recorded on the way to
 * the server. What the text front end prints goes into a memory buffer that Command and Printed
 * read. Members that reach the engine need a started client.
 */
#include "EndToEndWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadData.h"
#include "game/content/DownloadManager.h"
#include "game/core/GameControl.h"
#include "game/sdk/core/SDKConfig.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/net/QuorLoadingOverlay.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/startup/SDKManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/framework/UIManager.h"
#include "server/Crypto.h"
#include "server/ServerLog.h"
#include "server/game/GameService.h"
#include "support/GameFixture.h"
#include "tools/packer/SampleContent.h"

namespace lumo::test {

const std::filesystem::path& EndToEndWorld::SampleContent()
{
  // Publishing packs every bundle and table: once per process is enough, the server and the
  // client only read it.
  static const auto published = [] {
    // The static pointer keeps the temporary folder alive until the process exits, so the path
    // returned below stays valid for every test.
    auto folder = std::make_unique<TempDir>();
    packer::SampleContent::Publish(SourceDir() / "data", *folder / "content");
    return folder;
  }();
  static const std::filesystem::path content = *published / "content";
  return content;
}

void EndToEndWorld::ResetStatics()
{
  GameFixture::ResetGameStatics();
  DownloadManager::ResetStatics();
  DownloadData::DownServer.clear();
  GameControl::managerList.clear();
  QuorSDK::QuorSDKData::ResetInstance();
  QuorSDK::SDKConfig::ResetInstance();
  QuorSDK::QuorMutiLanguage::Reset();
  QuorSDK::QuorLoadingOverlay::ResetHooks();
  QuorSDK::SDKLog::isLog = true;
  GameUILogin::ResetSession();
  SDKManager::isInit = false;
}

EndToEndWorld::EndToEndWorld(const std::function<void(server::ServerConfig&)>& configure)
{
  ResetStatics();
  log_ = std::make_unique<base::LogCapture>();
  server::ServerLog::SetStandardError(false);
  sdkKey_ = server::Crypto::RandomHex(16);
  server::ServerConfig config;
  config.dataDir = ServerData();
  config.contentDir = SampleContent();
  config.sdkKey = sdkKey_;
  config.passwordCost = server::Crypto::PasswordCost::Minimum;
  config.loginDelayMillis = 0;  // the tests type wrong passwords on purpose
  // Runs after the defaults are filled in, so a test can override each of them, including the
  // folders and the key.
  if (configure) {
    configure(config);
  }
  backEnd_ = std::make_unique<server::Server>(config);
  backEnd_->AddService(
      [](const server::ServiceContext& c) { return std::make_unique<server::GameService>(c); });
  // Must come before the proxy is made, which takes the running server's base URL.
  backEnd_->Start();
  proxy_ = std::make_unique<RecordingProxy>(backEnd_->BaseUrl());
  proxy_->Start();
}

EndToEndWorld::~EndToEndWorld()
{
  // Tears down from the client inwards: the client goes before the proxy it talks to, and the
  // proxy before the server behind it.
  StopClient();
  proxy_.reset();
  backEnd_.reset();
  server::ServerLog::SetStandardError(true);
  ResetStatics();
}

void EndToEndWorld::StartClient(const std::vector<std::string>& settings, bool window)
{
  ClientOptions options;
  options.window = window;
  options.server = proxy_->BaseUrl();
  options.data = ClientData();
  options.assets = SampleContent() / "packaged";
  options.virtualClock = true;
  options.settings.push_back("meta.QuorSdkKey=" + sdkKey_);
  // The sample follows the device's language; the tests' expectations are the Chinese texts,
  // whatever the locale of the machine that runs them.
  if (pinLanguage_) {
    options.settings.push_back(std::string(engine::DeviceInfo::kLanguageSetting) + "=zh_CN");
  }
  options.settings.insert(options.settings.end(), settings.begin(), settings.end());
  client_ = std::make_unique<ClientApp>(std::move(options));
  // The stream updates the text pointer and length only on a flush or close, and may move the
  // buffer as it grows, so readers flush first and keep no pointer.
  frontEndOut_ = open_memstream(&frontEndText_, &frontEndLength_);
  frontEnd_ = std::make_unique<TextFrontEnd>(client_->Engine(), frontEndOut_);
  // After every frame, as the executable's loop runs it: the panels and texts it prints.
  Engine().AddFramePump([this] {
    // StopClient drops the front end while the engine still exists, so the pump has to cope with
    // its absence.
    if (frontEnd_) {
      frontEnd_->AfterFrame();
    }
  });
  Engine().Scenes().LoadScene("Start", engine::LoadSceneMode::Single);
  Engine().Scenes().ProcessLoads();
}

void EndToEndWorld::RunFrames(int frames)
{
  for (int frame = 0; frame < frames && !Engine().QuitRequested(); ++frame) {
    // Gives the network up to 2 ms of real time per frame; the virtual clock alone would outrun
    // the replies.
    Engine().Http().Wait(std::chrono::milliseconds(2));
    Engine().RunFrames(1, 1.0 / 45);
  }
}

bool EndToEndWorld::RunUntil(const std::function<bool()>& done, int frameBudget)
{
  // The condition is tested before each frame, so one that already holds costs no frame. It is
  // tested again on return, so it should have no side effects.
  for (int frame = 0; frame < frameBudget && !done() && !Engine().QuitRequested(); ++frame) {
    RunFrames(1);
  }
  return done();
}

void EndToEndWorld::EngineSeconds(double seconds)
{
  // 0.5 s becomes frames of 1/3 and 1/6 s; the small threshold stops rounding residue from adding
  // an extra frame.
  for (; seconds > 1e-9; seconds -= 1.0 / 3) {
    Engine().Advance(std::min(seconds, 1.0 / 3));
  }
}

bool EndToEndWorld::Replied(int frameBudget)
{
  for (int frame = 0; frame < frameBudget; ++frame) {
    Engine().Step();
    // Counted after the step, so a follow-up request started while handling a reply keeps the loop
    // going.
    if (Engine().Http().ActiveCount() == 0) {
      return true;
    }
    Engine().Http().Wait(std::chrono::milliseconds(2));
  }
  return false;
}

std::vector<std::string> EndToEndWorld::ShownPanels()
{
  return UIManager::ShownPanelNames();
}

bool EndToEndWorld::Shown(const std::string& panel)
{
  const auto shown = ShownPanels();
  return std::find(shown.begin(), shown.end(), panel) != shown.end();
}

bool EndToEndWorld::WindowOnLoginPage()
{
  const QuorSDK::QuorAccountManager* window = QuorSDK::QuorAccountManager::Existing();
  return window != nullptr && window->IsRootShown() && window->State() == QuorSDK::UIState::Login;
}

bool EndToEndWorld::RunUntilPanel(const std::string& panel, int frameBudget)
{
  return RunUntil([&] { return Shown(panel); }, frameBudget);
}

std::string EndToEndWorld::Command(const std::string& line)
{
  // Settles the length first, so output from earlier frames is not returned: with 120 characters
  // before and 150 after, the result is the last 30.
  std::fflush(frontEndOut_);
  const std::size_t before = frontEndLength_;
  frontEnd_->Run(line);
  std::fflush(frontEndOut_);
  return std::string(frontEndText_ + before, frontEndLength_ - before);
}

std::string EndToEndWorld::Printed()
{
  std::fflush(frontEndOut_);
  return std::string(frontEndText_, frontEndLength_);
}

void EndToEndWorld::StopClient()
{
  // The front end writes to the stream and uses the engine, so it goes first; the buffer may be
  // freed only once the stream is closed. Calling this with no client is harmless.
  frontEnd_.reset();
  if (frontEndOut_ != nullptr) {
    std::fclose(frontEndOut_);
    frontEndOut_ = nullptr;
  }
  std::free(frontEndText_);
  frontEndText_ = nullptr;
  frontEndLength_ = 0;
  client_.reset();
}

void EndToEndWorld::RestartClient(const std::vector<std::string>& settings)
{
  // Needs the live client, so it precedes StopClient; statics are reset only once the old client
  // is gone.
  FinishClient();
  StopClient();
  ResetStatics();
  StartClient(settings);
}

void EndToEndWorld::CrashAndRestartClient(const std::vector<std::string>& settings)
{
  StopClient();
  ResetStatics();
  StartClient(settings);
}

void EndToEndWorld::FinishClient()
{
  // Comes before the save, so preferences changed in response to the quit are written too.
  Engine().NotifyQuit();
  engine::Services::Preferences().Save();
}

}  // namespace lumo::test
