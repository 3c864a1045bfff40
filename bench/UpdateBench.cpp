// The content update as the player sees it: the client at its real frame rate (45 fps, real
// clock) applying a published update from the back end on loopback, against fetching the
// same bundle files with plain libcurl one after another in the same run.
//
// The time measured is the client's bundle phase: from the frame that starts the first
// bundle download to the end of the update. Reported per case:
// - plain_ms: the same files with one libcurl handle, back to back, each into a file;
// - overhead_frames_per_bundle: (client - plain) / bundles, in frames of 1/45 s (target <= 1);
// - ratio_to_curl: client / plain (target <= 1.15 for the large bundles).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/LogCapture.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/VersionList.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/Config.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/TimeManager.h"
#include "game/net/NetData.h"
#include "game/play/GameComponents.h"
#include "game/startup/GameStartUp.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/VersionManager.h"
#include "game/ui/framework/UIManager.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/ServerLog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameRate = 45;
constexpr int kVersion = 1900001;

fs::path MakeFolder(const std::string& stem)
{
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  return pattern;
}

void Write(const fs::path& file, const std::string& bytes)
{
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The back end with version 1.9.1 published: `count` changed bundles of `size` bytes.
class PublishedBackEnd {
public:
  PublishedBackEnd(int count, std::size_t size) : root_(MakeFolder("lumo-update-bench"))
  {
    const fs::path folder = root_ / "content" / std::to_string(kVersion) / "Android";
    std::mt19937 random(7);
    std::string filler(size, '\0');
    content::VersionList list;
    for (int i = 0; i < count; ++i) {
      for (char& c : filler) {
        c = static_cast<char>(random());
      }
      const std::string name = "bundle_" + std::to_string(i);
      content::AssetBundleWriter writer;
      writer.AddAsset(name, content::AssetKind::Text, filler);
      const std::vector<std::byte> bytes = writer.Write();
      Write(folder / (name + ".assetpk"),
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      list.Put({name, static_cast<std::int32_t>(bytes.size()), kVersion, 0});
      names.push_back(name);
    }
    Write(folder / "Update", list.ToString());
    Write(folder / "Version", list.ToString());
    Write(root_ / "content" / "XML" / "Version", "42\n");

    server::ServerLog::SetStandardError(false);
    config_.dataDir = root_ / "server";
    config_.contentDir = root_ / "content";
    config_.sdkKey = server::Crypto::RandomHex(16);
    config_.passwordCost = server::Crypto::PasswordCost::Minimum;
    server_ = std::make_unique<server::Server>(config_);
    server_->Start();
  }
  ~PublishedBackEnd()
  {
    server_.reset();
    server::ServerLog::SetStandardError(true);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string BaseUrl() const { return server_->BaseUrl(); }
  std::string BundleUrl(const std::string& name) const
  {
    return BaseUrl() + "/content/" + std::to_string(kVersion) + "/Android/" + name + ".assetpk";
  }
  const std::string& SdkKey() const { return *config_.sdkKey; }

  std::vector<std::string> names;

private:
  fs::path root_;
  server::ServerConfig config_;
  std::unique_ptr<server::Server> server_;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file)
{
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// Every bundle with one libcurl handle (its connection reused), each into a file.
double PlainSeconds(const PublishedBackEnd& backEnd, const fs::path& folder)
{
  CURL* curl = curl_easy_init();
  const auto start = Clock::now();
  for (const std::string& name : backEnd.names) {
    const std::string url = backEnd.BundleUrl(name);
    std::FILE* file = std::fopen((folder / (name + ".assetpk")).c_str(), "wb");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(file));
    const CURLcode code = curl_easy_perform(curl);
    std::fclose(file);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK || status != 200) {
      curl_easy_cleanup(curl);
      throw std::runtime_error("plain fetch of " + url + " failed");
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  curl_easy_cleanup(curl);
  return seconds;
}

// Notes the frame in which the bundle phase begins (the logo panel shows state 4; the first
// download has been started in that frame) and the moment the update ends, which also ends
// the loop.
class PhaseProbe : public engine::Component {
public:
  void Update() override
  {
    if (!begun && LogoPanel::instance() != nullptr && LogoPanel::instance()->nowState == 4) {
      begun = Clock::now();
    }
  }
  void OnVersionOk(const EventArgs&)
  {
    ended = Clock::now();
    engine::Engine::Require().Quit();
  }

  std::optional<Clock::time_point> begun;
  std::optional<Clock::time_point> ended;
};

// The client process state on a fresh device holding 1.9.0, as the executable sets it up.
void InstallClientServices(const fs::path& device, const PublishedBackEnd& backEnd)
{
  auto folders = std::make_unique<engine::Folders>(device / "assets", device / "data", device / "cache");
  folders->EnsureWritable();
  auto settings = std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(
      R"({"analytics.appIdTest": "0123456789abcdef0123456789abcdef",
          "analytics.appIdOnline": "fedcba9876543210fedcba9876543210", "app.versionName": "1.9.0",
          "app.versionCode": 19, "app.packageName": "com.marlow.pql"})"));
  settings->Override("server.baseUrlTest", backEnd.BaseUrl());
  settings->Override("server.baseUrlOnline", backEnd.BaseUrl());
  settings->Override("meta.QuorSdkKey", backEnd.SdkKey());
  engine::bridge::DesktopPlugin::Install(*settings, *folders);
  engine::Services::SetFolders(std::move(folders));
  engine::Services::SetSettings(std::move(settings));
  engine::Services::SetPreferences(
      std::make_unique<engine::PreferenceStore>(device / "data" / "prefs.sqlite"));
  engine::Services::Preferences().SetString("type", "1.9.0");
  engine::AnalyticsClient::SetCurrent(
      std::make_unique<engine::AnalyticsClient>(device / "data" / "analytics.jsonl"));
  engine::Resources::ClearFolders();
  // The packaged language table; its name follows the system language, which the plugin tells.
  const fs::path language = device / "assets" / "XML" / (XmlManager::GetLanguageTableName() + ".xml");
  Write(language, R"(<root><group><language id="-1201" name="好"/></group></root>)");
  RegisterGameComponents();
  GameStartUp::Install();
  GameData::Reset();
  Config::ResetInstance();
  UIManager::ResetRegistry();
  XmlManager::xmlData.clear();
  Logo::sdkInitOK = Logo::manifestLoadOK = Logo::isCheckUpdate = false;
  NetData::Reset();
  TimeManager::ResetClock();
  DownloadManager::ResetStatics();
}

// The client's bundle phase in seconds.
double ClientSeconds(const PublishedBackEnd& backEnd, const fs::path& device)
{
  InstallClientServices(device, backEnd);
  engine::Engine loop(std::make_unique<engine::RealClock>());
  loop.SetTargetFrameRate(kFrameRate);
  loop.SetHttp(std::make_unique<engine::HttpClient>());
  engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
  engine::GameObject::Create("LogoPanel")->AddComponent<LogoPanel>();
  PhaseProbe* probe = engine::GameObject::Create("PhaseProbe")->AddComponent<PhaseProbe>();
  VersionManager::instance()->AddEvent(VersionManager::EVENT_VERSIONOK,
                                       eventHandler::Bind(probe, &PhaseProbe::OnVersionOk));
  // Bounded: a broken update must not hang the benchmark.
  loop.Run(static_cast<std::uint64_t>(kFrameRate) * 120);
  if (!probe->begun || !probe->ended) {
    throw std::runtime_error("the update did not run to its end");
  }
  return std::chrono::duration<double>(*probe->ended - *probe->begun).count();
}

void BM_UpdateAgainstPlainCurl(benchmark::State& state)
{
  base::LogCapture quiet;
  const int count = static_cast<int>(state.range(0));
  const PublishedBackEnd backEnd(count, static_cast<std::size_t>(state.range(1)));
  double plainTotal = 0;
  double clientTotal = 0;
  for (auto _ : state) {
    const fs::path scratch = MakeFolder("lumo-update-run");
    const double plain = PlainSeconds(backEnd, scratch);
    const double client = ClientSeconds(backEnd, scratch / "device");
    state.SetIterationTime(client);
    plainTotal += plain;
    clientTotal += client;
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plainTotal / iterations * 1000;
  state.counters["overhead_frames_per_bundle"] = (clientTotal - plainTotal) / iterations / count * kFrameRate;
  state.counters["ratio_to_curl"] = clientTotal / plainTotal;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count * state.range(1));
}
BENCHMARK(BM_UpdateAgainstPlainCurl)
    ->ArgNames({"bundles", "bytes"})
    ->Args({50, 256 * 1024})
    ->Args({8, 8 * 1024 * 1024})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
