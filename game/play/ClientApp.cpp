/*
 * Builds the client in a fixed order: process-wide services first, then the engine with its HTTP
 * client, then components and scene loaders, and last the optional text and window front ends. Run
 * then loads the start scene and hands control to the engine's loop, where frame pumps check for a
 * stop request and drive the text front end. The log, services, resource folders and stop flag
 * belong to the process, not to the object, so the constructor sets them afresh and the destructor
 * puts the log back.
 */
#include "game/play/ClientApp.h"

#include <csignal>
#include <fstream>

#include "base/Log.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/city/GameCity.h"
#include "game/core/Config.h"
#include "game/core/GetStreamingAssets.h"
#include "game/play/GameComponents.h"
#include "game/startup/SDKManager.h"

namespace {

// This type may be written from a signal handler; calling into the engine from there would not be
// allowed.
volatile std::sig_atomic_t stopRequested = 0;

// An empty file gives no lines, and a last line without a newline still counts. A file that cannot
// be opened throws, which ends the constructor before anything runs.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
  std::ifstream in(file);
  if (!in) {
    throw std::runtime_error("cannot read the script " + file.string());
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

void ClientApp::RequestStop() { stopRequested = 1; }

ClientApp::ClientApp(ClientOptions options) : options_(std::move(options))
{
  // The flag outlives a client, so a stop meant for an earlier one must not end this run. A
  // request made before this point is lost.
  stopRequested = 0;
  InstallServices();
  std::unique_ptr<engine::Clock> clock;
  if (options_.virtualClock) {
    clock = std::make_unique<engine::VirtualClock>();
  } else {
    clock = std::make_unique<engine::RealClock>();
  }
  engine_ = std::make_unique<engine::Engine>(std::move(clock));
  const auto& settings = engine::Services::Settings();
  engine_->SetHttp(std::make_unique<engine::HttpClient>(
      engine::HttpSettings{settings.GetInt("http.connectTimeoutSeconds", 15), settings.GetInt("http.stallSeconds", 30)}));
  // Turns the flag into Quit on the loop's own thread.
  engine_->AddFramePump([this] {
    if (stopRequested != 0) {
      engine_->Quit();
    }
  });
  RegisterGameComponents();
  GameCity::Install();
  RegisterScenes();
  if (options_.text || options_.script) {
    frontEnd_ = std::make_unique<TextFrontEnd>(*engine_, stdout);
    // A script takes precedence over standard input even when text is set too. It is the whole
    // input, so its end is declared at once.
    if (options_.script) {
      frontEnd_->AddScriptLines(ReadLines(*options_.script));
      frontEnd_->EndOfInput();
    } else {
      frontEnd_->FollowStandardInput();
    }
    engine_->AddFramePump([this] { frontEnd_->AfterFrame(); });
  }
  if (options_.window) {
    window_ = std::make_unique<engine::WindowFrontEnd>(
        *engine_, engine::WindowSettings::FromSettings(settings, options_.assets), [] { Back(); });
  }
}

void ClientApp::Back()
{
  if (!SDKManager::isInit) {
    return;
  }
  if (SDKManager* sdk = SDKManager::instance()) {
    sdk->Exit();
  }
}

ClientApp::~ClientApp()
{
  // The window holds a reference to the engine and must go first. The engine goes while client.log
  // is still open, so whatever it logs on the way down is kept.
  window_.reset();
  engine_.reset();
  base::Log::SetFile({});
  base::Log::SetStandardError(true);
}

void ClientApp::InstallServices()
{
  auto folders = std::make_unique<engine::Folders>(options_.assets, options_.data, options_.data / "cache");
  // The log file lives in the data folder, so that folder has to be usable before the log is
  // opened.
  folders->EnsureWritable();
  base::Log::SetFile(options_.data / "client.log");
  // The terminal shows what the player sees; the log goes to client.log, and to the terminal
  // as well only when asked for (--verbose, or the SDK's debug switch).
  base::Log::SetStandardError(options_.verbose);

  // Later writes win: the settings file, then the NAME=VALUE assignments in order, then the server
  // option, which therefore overrides an assignment to the same setting.
  auto settings = std::make_unique<engine::BuildSettings>(engine::BuildSettings::Load(options_.assets / "settings.json"));
  for (const std::string& assignment : options_.settings) {
    settings->OverrideAssignment(assignment);
  }
  if (options_.server) {
    settings->Override("server.baseUrlTest", *options_.server);
    settings->Override("server.baseUrlOnline", *options_.server);
    settings->Override("server.gameUrlTest", *options_.server);
    settings->Override("server.payUrl", *options_.server);
    settings->Override("sdk.baseUrlPage", *options_.server + "/GetSdkBaseUrl.php");
  }

  // Read after the overrides, so an assignment can switch it on. It can only add output: a false
  // value does not undo verbose.
  if (settings->GetBool(SDKManager::kDebugSetting, false)) {
    base::Log::SetStandardError(true);
  }

  engine::DeviceInfo device = engine::DeviceInfo::Detect(options_.data);
  device.ApplySettings(*settings);
  engine::DeviceInfo::SetCurrent(std::move(device));
  engine::AnalyticsClient::SetCurrent(std::make_unique<engine::AnalyticsClient>(options_.data / "analytics.jsonl"));
  // The plugin takes both objects by reference, so this has to precede the moves below, which
  // leave the local pointers null.
  engine::bridge::DesktopPlugin::Install(*settings, *folders);
  engine::Services::SetPreferences(std::make_unique<engine::PreferenceStore>(options_.data / "prefs.sqlite"));
  GetStreamingAssets::streamingAssetsPath = options_.assets.string();
  engine::Services::SetFolders(std::move(folders));
  engine::Services::SetSettings(std::move(settings));

  engine::Resources::ClearFolders();
  engine::Resources::AddFolder(options_.assets / "Resources");
  Config::ResetInstance();
}

void ClientApp::RegisterScenes()
{
  for (const char* name : {"Start", "Login"}) {
    // The loader runs at load time, not here, so it owns a copy of its name. A scene that is not
    // found is left empty without an error, which is why Run checks for the start scene
    // beforehand.
    engine_->Scenes().Register(name, [scene = std::string(name)] {
      auto objects = engine::Resources::LoadScene("scenes/" + scene);
      if (!objects) {
        return;
      }
      for (const auto& object : *objects) {
        object->Instantiate(nullptr);
      }
    });
  }
}

int ClientApp::Run()
{
  // Without it the loop would run on a blank screen for ever.
  if (!engine::Resources::Locate("scenes/Start", {".json"})) {
    throw std::runtime_error("the assets folder " + options_.assets.string() +
                             " has no start scene (Resources/scenes/Start.json): give --assets a packaged "
                             "assets folder, such as build/assets or the content's packaged/ folder");
  }
  engine_->Scenes().LoadScene("Start", engine::LoadSceneMode::Single);
  engine_->Scenes().ProcessLoads();
  engine_->Run(options_.frames);
  engine_->NotifyQuit();
  // Saved after the quit notification, so preferences changed in response to it are written too.
  engine::Services::Preferences().Save();
  // A front end that has set no exit code counts as success, as does running without one.
  return frontEnd_ && frontEnd_->ExitCode() ? *frontEnd_->ExitCode() : 0;
}
