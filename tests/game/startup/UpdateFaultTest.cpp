// The update against the real back end and its published content, through a loopback proxy
// that misbehaves on one file the way real networks do. Whatever the fault, the update ends
// once the server behaves, and at no frame does the device hold a corrupt cache entry or a
// stored version whose bundles are not all there.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "engine/bundle/Asset.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleLoad.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadData.h"
#include "game/core/SaveManager.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "support/HttpForwarding.h"
#include "support/LoopbackHttpServer.h"

namespace {

using lumo::test::PublishedUpdate;

// The stall limit of the client's HTTP transfers in these tests (30 s in the shipped settings).
constexpr int kStallSeconds = 2;

enum class Fault {
  ServerError,      // 500, no body
  ClosedMidBody,    // the real length announced, half the body sent, the connection closed
  ShortThenClosed,  // more announced than the body holds, all of it sent, then closed
  ShortThenSilent,  // more announced than the body holds, all of it sent, then nothing more
  OneBytePerSecond, // the first bytes at one a second (under the stall limit), then the rest
};

// Forwards every request to the back end, with the back end's address in its replies
// replaced by its own, so the client comes back through it for everything. The first
// `times` requests of the faulty path misbehave.
class MisbehavingProxy {
public:
  MisbehavingProxy(std::string backEnd, std::string faultyPath, Fault fault, int times)
      : backEnd_(std::move(backEnd)), faultyPath_(std::move(faultyPath)), fault_(fault), times_(times)
  {
    front.Server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Client client(backEnd_);
      Answer(req, client.Get(req.path, req.params, httplib::Headers{}), res);
    });
    front.Server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Client client(backEnd_);
      Answer(req, client.Post(req.path, req.body, req.get_header_value("Content-Type").c_str()), res);
    });
    front.Start();
  }

  int Requests(const std::string& path)
  {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }

private:
  void Answer(const httplib::Request& req, const httplib::Result& result, httplib::Response& res)
  {
    if (!result) {
      res.status = 502;
      return;
    }
    const std::string type = result->get_header_value("Content-Type");
    std::string body = req.path.ends_with(".php") ? lumo::test::ReplacedAll(result->body, backEnd_, front.Url(""))
                                                   : result->body;
    bool faulty = false;
    {
      std::lock_guard lock(mutex_);
      ++requests_[req.path];
      if (req.path == faultyPath_ && times_ > 0) {
        --times_;
        faulty = true;
      }
    }
    res.status = result->status;
    if (!faulty) {
      res.set_content(body, type.c_str());
      return;
    }
    Misbehave(std::make_shared<std::string>(std::move(body)), type, res);
  }

  void Misbehave(std::shared_ptr<std::string> body, const std::string& type, httplib::Response& res)
  {
    const std::size_t size = body->size();
    switch (fault_) {
    case Fault::ServerError:
      res.status = 500;
      return;
    case Fault::ClosedMidBody:
      res.set_content_provider(size, type.c_str(),
                               [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return offset == 0 && sink.write(body->data(), body->size() / 2);
                               });
      return;
    case Fault::ShortThenClosed:
    case Fault::ShortThenSilent:
      res.set_content_provider(size + 64, type.c_str(),
                               [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   return sink.write(body->data(), body->size());
                                 }
                                 if (fault_ == Fault::ShortThenSilent) {
                                   WaitForStop(std::chrono::seconds(4 * kStallSeconds));
                                 }
                                 return false;
                               });
      return;
    case Fault::OneBytePerSecond:
      res.set_content_provider(size, type.c_str(),
                               [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 constexpr std::size_t kSlowBytes = 3;
                                 if (offset < kSlowBytes) {
                                   if (offset > 0) {
                                     WaitForStop(std::chrono::seconds(1));
                                   }
                                   return sink.write(body->data() + offset, 1);
                                 }
                                 return sink.write(body->data() + offset, body->size() - offset);
                               });
      return;
    }
  }

  // Sleeps, but no longer than the proxy lives.
  void WaitForStop(std::chrono::steady_clock::duration most) const
  {
    const auto until = std::chrono::steady_clock::now() + most;
    while (!front.Stopping() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string backEnd_;
  std::string faultyPath_;
  Fault fault_;
  std::mutex mutex_;
  int times_;
  std::map<std::string, int> requests_;

public:
  // Declared last: it stops, and its handlers end, before the fields they use go away.
  lumo::test::LoopbackHttpServer front;
};

struct FaultCase {
  const char* name;
  // Under the content folder.
  const char* path;
  Fault fault;
  int times;
  // Log lines of the client's retries: the bundle's "UDD: " or the list's "UDE: ".
  const char* retryLine;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const FaultCase& c, std::ostream* out)
{
  *out << c.name;
}

const FaultCase kCases[] = {
    {"BundleAnswers500", "1900002/Android/pet_b.assetpk", Fault::ServerError, 2, "UDD: "},
    {"ConnectionClosedMidBody", "1900002/Android/pet_b.assetpk", Fault::ClosedMidBody, 2, "UDD: "},
    {"FewerBytesThanContentLengthThenClosed", "1900001/Android/pet_a.assetpk", Fault::ShortThenClosed, 1,
     "UDD: "},
    {"FewerBytesThanContentLengthThenSilent", "1900002/Android/room.assetpk", Fault::ShortThenSilent, 1,
     "UDD: "},
    {"OneBytePerSecond", "1900002/Android/pet_b.assetpk", Fault::OneBytePerSecond, 1, nullptr},
    {"UpdateListClosedMidBody", "1900002/Android/Update", Fault::ClosedMidBody, 1, "UDE: "},
};

struct UpdateFaultTest : ::testing::TestWithParam<FaultCase>, lumo::test::GameFixture {
  UpdateFaultTest() : published(3000)
  {
    server::ServerLog::SetStandardError(false);
    config = lumo::test::TestBackEndConfig(dir.Path());
    published.WriteTo(config.contentDir);
    backEnd = std::make_unique<server::Server>(config);
    backEnd->Start();
    proxy = std::make_unique<MisbehavingProxy>(backEnd->BaseUrl(), std::string("/content/") + GetParam().path,
                                               GetParam().fault, GetParam().times);
  }
  ~UpdateFaultTest() override
  {
    // The client and its kept-alive connections go first, so neither server waits for them.
    engine.SetHttp(nullptr);
    proxy.reset();
    backEnd.reset();
    server::ServerLog::SetStandardError(true);
    DownloadData::DownServer.clear();
  }

  std::string ContentUrl() const { return proxy->front.Url("/content/"); }
  int LinesWith(const std::string& fragment) const
  {
    int count = 0;
    for (const std::string& line : log.Lines()) {
      count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  PublishedUpdate published;
  server::ServerConfig config;
  std::unique_ptr<server::Server> backEnd;
  std::unique_ptr<MisbehavingProxy> proxy;
};

TEST_P(UpdateFaultTest, TheUpdateEndsOnceTheServerBehavesAndNeverStoresWhatIsNotThere)
{
  const FaultCase& c = GetParam();
  SaveManager::Save("type", PublishedUpdate::kInstalled);
  lumo::test::ClientUnderTest client(*this, proxy->front.Url(""));
  engine.SetHttp(std::make_unique<engine::HttpClient>(engine::HttpSettings{5, kStallSeconds}));
  engine::Services::MutableSettings().Override("meta.QuorSdkKey", *config.sdkKey);
  client.Start();

  const engine::BundleCache cache = engine::BundleCache::Default();
  std::string broken;
  int frames = 0;
  const bool ok = client.RunUntil(
      [&] {
        ++frames;
        if (broken.empty()) {
          broken = published.Violation(engine::Services::Preferences(), cache, ContentUrl());
          if (!broken.empty()) {
            broken += " (frame " + std::to_string(frames) + ")";
          }
        }
        return client.listener->versionOk > 0;
      },
      40000);
  ASSERT_TRUE(ok) << "no end after " << frames << " frames";
  EXPECT_EQ(broken, "");
  EXPECT_EQ(SaveManager::LoadString("type"), PublishedUpdate::kNewest);

  const std::string faulty = std::string("/content/") + c.path;
  if (c.retryLine != nullptr) {
    EXPECT_EQ(proxy->Requests(faulty), c.times + 1) << "fetched again after each fault, then no more";
    EXPECT_EQ(LinesWith(c.retryLine), c.times);
  } else {
    EXPECT_EQ(proxy->Requests(faulty), 1) << "a slow transfer that keeps moving is waited for";
    EXPECT_EQ(LinesWith("UDD: "), 0);
  }
  // What the game will load later opens, from the device, with the published content.
  for (const PublishedUpdate::Bundle* bundle : published.Newest()) {
    SCOPED_TRACE(bundle->name);
    const std::string url = PublishedUpdate::Url(ContentUrl(), *bundle);
    ASSERT_TRUE(cache.IsCached(url, bundle->version));
    engine::BundleLoad load(cache, url, bundle->version, bundle->name);
    ASSERT_TRUE(load.Poll()) << "read from the cache, no transfer";
    ASSERT_NE(load.Bundle(), nullptr) << load.Error();
    EXPECT_EQ(load.Bundle()->LoadAsset(bundle->name)->Text(), bundle->text);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, UpdateFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

}  // namespace
