#pragma once
// The whole system in one test process: the sample content published once per process (as
// `lumo-pack sample` does), a back end with the game service on a fresh data folder and a
// random SDK key, a recording proxy in front of it, and the client (ClientApp, on a virtual
// clock, with a real HTTP client) on a fresh data folder, told the SDK key by a settings
// override as `make play` does. The test drives the client frame by frame: RunUntil spends
// at most a frame budget (45 frames = one virtual second; the HTTP client gets a few real
// milliseconds between frames), Tap/Type go through the text front end's own commands.
// Statics of the game and of the SDK are reset before and after. Failures to publish or to
// start the server throw.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingProxy.h"
#include "base/LogCapture.h"
#include "game/play/ClientApp.h"
#include "server/Server.h"
#include "support/TestSupport.h"

namespace lumo::test {

class EndToEndWorld {
public:
  static constexpr int kDefaultBudget = 6000;

  // `configure` may change the back end's configuration before it starts.
  explicit EndToEndWorld(const std::function<void(server::ServerConfig&)>& configure = {});
  ~EndToEndWorld();
  EndToEndWorld(const EndToEndWorld&) = delete;
  EndToEndWorld& operator=(const EndToEndWorld&) = delete;

  // The published sample content (shared by every test of the process; read only).
  static const std::filesystem::path& SampleContent();

  // Makes the client with `settings` (NAME=VALUE) after the SDK key, and loads its start scene;
  // with `window`, the client draws in a window (see window.videoDriver for tests). The
  // device's language is Chinese (simplified) unless FollowLocale was called.
  void StartClient(const std::vector<std::string>& settings = {}, bool window = false);
  // The next clients take the device's language from the locale, as the executable does.
  void FollowLocale() { pinLanguage_ = false; }
  ClientApp& Client() { return *client_; }
  engine::Engine& Engine() { return client_->Engine(); }

  // Frames until `done` holds or the budget is spent; whether it holds.
  bool RunUntil(const std::function<bool()>& done, int frameBudget = kDefaultBudget);
  bool RunUntilPanel(const std::string& panel, int frameBudget = kDefaultBudget);
  void RunFrames(int frames);
  // Engine time passes in frames of a third of a second (the longest frame the engine counts),
  // without waiting for the network.
  void EngineSeconds(double seconds);
  // Frames that take no engine time until every request on its way has been answered and
  // handled (within the budget); whether none is left.
  bool Replied(int frameBudget = kDefaultBudget);
  static std::vector<std::string> ShownPanels();
  static bool Shown(const std::string& panel);
  // The account window is up on its login page.
  static bool WindowOnLoginPage();

  // The text front end's commands ("tap PATH", "type PATH TEXT", "show PATH", ...); what it
  // printed for this command (empty when all went well for tap and type).
  std::string Command(const std::string& line);
  // Everything the front end printed since the client started: panels lines after each frame,
  // the texts it announces ("tip: ..."), the commands' answers.
  std::string Printed();
  bool Tap(const std::string& path) { return Command("tap " + path).empty(); }
  bool Type(const std::string& path, const std::string& text)
  {
    return Command("type " + path + " " + text).empty();
  }

  // Ends the run as the client's own loop ends it: quit notification, preferences saved.
  void FinishClient();
  // Finishes the client and starts a new process state on the same data folder (the back
  // end keeps running), as a second start of the program would.
  void RestartClient(const std::vector<std::string>& settings = {});
  // Ends the client the way a crash does (no quit notification, nothing saved beyond what it
  // wrote through) and starts a new process state on the same data folder.
  void CrashAndRestartClient(const std::vector<std::string>& settings = {});

  const std::string& SdkKey() const { return sdkKey_; }
  server::Server& Backend() { return *backEnd_; }
  const RecordingProxy& Proxy() const { return *proxy_; }
  // The back end as if stopped (or running again) for the client, behind the proxy: for every
  // request, or for the paths under `under`.
  void SetBackEndDown(bool down, const std::string& under = "/") { proxy_->SetBackEndDown(down, under); }
  std::filesystem::path ClientData() const { return folder_ / "client"; }
  std::filesystem::path ServerData() const { return folder_ / "server"; }
  const base::LogCapture& Log() const { return *log_; }

  static void ResetStatics();

private:
  void StopClient();

  TempDir folder_;
  bool pinLanguage_ = true;
  std::string sdkKey_;
  std::unique_ptr<base::LogCapture> log_;
  std::unique_ptr<server::Server> backEnd_;
  std::unique_ptr<RecordingProxy> proxy_;
  std::unique_ptr<ClientApp> client_;
  std::unique_ptr<TextFrontEnd> frontEnd_;
  char* frontEndText_ = nullptr;
  std::size_t frontEndLength_ = 0;
  std::FILE* frontEndOut_ = nullptr;
};

}  // namespace lumo::test
