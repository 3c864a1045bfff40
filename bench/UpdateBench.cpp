// The content update as the player sees it: the client at its real frame rate (45 fps, real
// clock) applying a published update from the back end on loopback, against fetching the
// same bundle files with plain libcurl one after another in the same run.
//
// The time measured is the client's bundle phase: from the frame that starts the first
// bundle download to the end of the update. Reported per case:
// - plain_ms: the same files with one libcurl handle, back to back, each into a file;
// - overhead_frames_per_bundle: (client - plain) / bundles, in frames of 1/45 s (target <= 1);
// - ratio_to_curl: client / plain (target <= 1.15 for the large bundles).
//
// BM_UpdateParallel: 50 bundles of 256 KB from a back end that adds 20 ms to every request
// (a distant network), with update.parallel 1 and 3 in the same run; target: 3 at least 2.5 x
// faster. BM_UpdateResumed: 8 bundles of 8 MB through a proxy that cuts each bundle's first
// reply at 50 %, against the same proxy without cuts; target: at most 1.6 x the time (each
// bundle's second half is fetched again, never its first).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/LogCapture.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/VersionList.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadManager.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/play/GameComponents.h"
#include "game/startup/GameStartUp.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/VersionManager.h"
#include "server/Server.h"
#include "server/ServerLog.h"

#include "game/support/TestBackEnd.h"
#include "support/ClientServices.h"
#include "support/GameFixture.h"
#include "support/HttpForwarding.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameRate = 45;
constexpr int kVersion = 1900001;

// zlib's CRC-32, as the publishing tool writes it into the lists.
std::uint32_t Crc(const std::vector<std::byte>& bytes)
{
  return static_cast<std::uint32_t>(
      crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The back end with version 1.9.1 published: `count` changed bundles of `size` bytes.
class PublishedBackEnd {
public:
  PublishedBackEnd(int count, std::size_t size, int latencyMillis = 0)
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
      lumo::test::WriteFile(folder / (name + ".assetpk"),
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      list.Put({name, static_cast<std::int32_t>(bytes.size()), kVersion, Crc(bytes)});
      names.push_back(name);
    }
    lumo::test::WriteFile(folder / "Update", list.ToString());
    lumo::test::WriteFile(folder / "Version", list.ToString());
    lumo::test::WriteFile(root_ / "content" / "XML" / "Version", "42\n");

    server::ServerLog::SetStandardError(false);
    config_ = lumo::test::TestBackEndConfig(root_.Path());
    config_.addedLatencyMillis = latencyMillis;
    server_ = std::make_unique<server::Server>(config_);
    server_->Start();
  }
  ~PublishedBackEnd()
  {
    server_.reset();
    server::ServerLog::SetStandardError(true);
  }

  std::string BaseUrl() const { return server_->BaseUrl(); }
  std::string BundleUrl(const std::string& name) const
  {
    return BaseUrl() + "/content/" + std::to_string(kVersion) + "/Android/" + name + ".assetpk";
  }
  const std::string& SdkKey() const { return *config_.sdkKey; }

  std::vector<std::string> names;

private:
  lumo::test::TempDir root_;
  server::ServerConfig config_;
  std::unique_ptr<server::Server> server_;
};

// Forwards every request to the back end, ranges and validators included, with the back end's
// address in its replies replaced by its own. With `cut`, the first reply of each bundle ends
// (the connection dropped) after half its body. Counts the bundle bytes it sent on.
class CuttingProxy {
public:
  CuttingProxy(std::string backEnd, bool cut) : backEnd_(std::move(backEnd)), cut_(cut)
  {
    front_.Server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); });
    front_.Server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      lumo::test::ForwardPost(backEnd_, BaseUrl(), req, res);
    });
    front_.Start();
  }

  std::string BaseUrl() const { return front_.Url(""); }
  std::size_t BundleBytes() const { return bundleBytes_; }

private:
  void Forward(const httplib::Request& req, httplib::Response& res)
  {
    const auto result = lumo::test::ForwardGet(backEnd_, req, res);
    if (!result) {
      return;
    }
    const bool bundle = req.path.ends_with(".assetpk");
    if (!bundle) {
      const bool page = req.path.ends_with(".php");
      res.set_content(page ? lumo::test::ReplacedAll(result->body, backEnd_, BaseUrl()) : result->body,
                      result->get_header_value("Content-Type").c_str());
      return;
    }
    auto body = std::make_shared<std::string>(result->body);
    std::size_t end = body->size();
    {
      std::lock_guard lock(mutex_);
      if (cut_ && cutPaths_.insert(req.path).second) {
        end = body->size() / 2;
      }
    }
    res.set_chunked_content_provider("application/octet-stream",
                                     [this, body, end](std::size_t offset, httplib::DataSink& sink) {
                                       if (offset >= end) {
                                         if (end < body->size()) {
                                           return false;  // the cut
                                         }
                                         sink.done();
                                         return true;
                                       }
                                       const std::size_t length = std::min<std::size_t>(end - offset, 1 << 20);
                                       bundleBytes_ += length;
                                       return sink.write(body->data() + offset, length);
                                     });
  }

  std::string backEnd_;
  bool cut_;
  std::mutex mutex_;
  std::set<std::string> cutPaths_;
  std::atomic<std::size_t> bundleBytes_{0};
  // Declared last: it stops, and its handlers end, before the fields they use go away.
  lumo::test::LoopbackHttpServer front_;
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

// The client process state on a fresh device holding 1.9.0, as the executable sets it up,
// talking to `baseUrl` (the back end, or a proxy in front of it), with `settings` overridden.
void InstallClientServices(const fs::path& device, const PublishedBackEnd& backEnd, const std::string& baseUrl,
                           const std::vector<std::pair<std::string, std::string>>& overrides)
{
  auto settings = lumo::test::ClientBuildSettings();
  settings->Override("server.baseUrlTest", baseUrl);
  settings->Override("server.baseUrlOnline", baseUrl);
  settings->Override("meta.QuorSdkKey", backEnd.SdkKey());
  for (const auto& [name, value] : overrides) {
    settings->Override(name, value);
  }
  lumo::test::InstallClientServices(device, std::move(settings));
  engine::Services::Preferences().SetString("type", "1.9.0");
  // The packaged language table; its name follows the system language, which the plugin tells.
  const fs::path language = device / "assets" / "XML" / (XmlManager::GetLanguageTableName() + ".xml");
  lumo::test::WriteFile(language, R"(<root><group><language id="-1201" name="好"/></group></root>)");
  RegisterGameComponents();
  GameStartUp::Install();
  lumo::test::GameFixture::ResetGameStatics();
  DownloadManager::ResetStatics();
}

// The client's bundle phase in seconds.
double ClientSeconds(const PublishedBackEnd& backEnd, const fs::path& device, const std::string& baseUrl = {},
                     const std::vector<std::pair<std::string, std::string>>& overrides = {})
{
  InstallClientServices(device, backEnd, baseUrl.empty() ? backEnd.BaseUrl() : baseUrl, overrides);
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
    const lumo::test::TempDir scratch;
    const double plain = PlainSeconds(backEnd, scratch.Path());
    const double client = ClientSeconds(backEnd, scratch / "device");
    state.SetIterationTime(client);
    plainTotal += plain;
    clientTotal += client;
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

// update.parallel 1 against 3, each on a fresh device, from a back end 20 ms away. The
// fastest run of each is compared: the machine's other work only ever adds time.
void BM_UpdateParallel(benchmark::State& state)
{
  base::LogCapture quiet;
  const PublishedBackEnd backEnd(50, 256 * 1024, 20);
  double serialBest = 1e9;
  double parallelBest = 1e9;
  for (auto _ : state) {
    const lumo::test::TempDir scratch;
    const double serial = ClientSeconds(backEnd, scratch / "serial", {}, {{"update.parallel", "1"}});
    const double parallel = ClientSeconds(backEnd, scratch / "parallel", {}, {{"update.parallel", "3"}});
    state.SetIterationTime(parallel);
    serialBest = std::min(serialBest, serial);
    parallelBest = std::min(parallelBest, parallel);
  }
  state.counters["parallel_1_ms"] = serialBest * 1000;
  state.counters["parallel_3_ms"] = parallelBest * 1000;
  state.counters["speedup"] = serialBest / parallelBest;
}
BENCHMARK(BM_UpdateParallel)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every bundle cut at half its body once and resumed, against the same proxy without cuts;
// the fastest run of each is compared.
void BM_UpdateResumed(benchmark::State& state)
{
  base::LogCapture quiet;
  const PublishedBackEnd backEnd(8, 8 * 1024 * 1024);
  double wholeBest = 1e9;
  double resumedBest = 1e9;
  double resentShare = 0;
  for (auto _ : state) {
    const lumo::test::TempDir scratch;
    const CuttingProxy plain(backEnd.BaseUrl(), false);
    const double whole = ClientSeconds(backEnd, scratch / "whole", plain.BaseUrl());
    const CuttingProxy cutting(backEnd.BaseUrl(), true);
    const double resumed = ClientSeconds(backEnd, scratch / "resumed", cutting.BaseUrl());
    state.SetIterationTime(resumed);
    wholeBest = std::min(wholeBest, whole);
    resumedBest = std::min(resumedBest, resumed);
    resentShare = static_cast<double>(cutting.BundleBytes()) / static_cast<double>(plain.BundleBytes());
  }
  state.counters["uncut_ms"] = wholeBest * 1000;
  state.counters["cut_and_resumed_ms"] = resumedBest * 1000;
  state.counters["ratio"] = resumedBest / wholeBest;
  // Bundle bytes sent with the cuts against without: 1 when only the second halves come again,
  // 1.5 when every cut bundle started over.
  state.counters["bytes_ratio"] = resentShare;
}
BENCHMARK(BM_UpdateResumed)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
