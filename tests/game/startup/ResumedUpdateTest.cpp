// The update of one large bundle against the back end, through a proxy that forwards ranges
// and validators, cuts the bundle's first reply at 90 % and counts the body bytes the server
// sent: the next try asks for the rest only; a bundle that changed between the two requests,
// or a server that ignores ranges, is fetched whole; what enters the cache is the published
// file either way.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "VersionManagerTestSupport.h"
#include "engine/bundle/BundleCache.h"
#include "game/core/SaveManager.h"
#include "game/startup/VersionManager.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "support/HttpForwarding.h"
#include "support/LoopbackHttpServer.h"
#include "tools/publisher/NewVersionView.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBundlePath = "/content/1900001/Android/pet_a.assetpk";

enum class Mode {
  Forward,       // ranges and validators pass both ways
  ChangedFirst,  // the first reply is of another file (another tag), cut
  IgnoreRanges,  // the Range header never reaches the server
};

// Forwards every request to the back end with the back end's address in its replies replaced
// by its own. The bundle's first reply is cut at 90 %.
class CuttingProxy {
public:
  CuttingProxy(std::string backEnd, Mode mode) : backEnd_(std::move(backEnd)), mode_(mode)
  {
    front.Server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); });
    front.Server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      lumo::test::ForwardPost(backEnd_, front.Url(""), req, res);
    });
    front.Start();
  }

  struct Reply {
    std::string range;  // the request's Range header
    int status = 0;
    std::size_t bodyBytes = 0;  // sent to the client
  };
  std::vector<Reply> BundleReplies()
  {
    std::lock_guard lock(mutex_);
    return replies_;
  }

private:
  void Forward(const httplib::Request& req, httplib::Response& res)
  {
    const bool bundle = req.path == kBundlePath;
    const auto result = lumo::test::ForwardGet(backEnd_, req, res, mode_ != Mode::IgnoreRanges);
    if (!result) {
      return;
    }
    auto body = std::make_shared<std::string>(result->body);
    if (req.path.ends_with(".php")) {
      *body = lumo::test::ReplacedAll(std::move(*body), backEnd_, front.Url(""));
    }
    std::size_t cut = 0;
    std::size_t index = 0;
    if (bundle) {
      std::lock_guard lock(mutex_);
      if (replies_.empty()) {
        cut = body->size() * 9 / 10;
        if (mode_ == Mode::ChangedFirst) {
          // Another file under the same name: the publication before this one, say.
          for (char& c : *body) {
            c = static_cast<char>(c ^ 0x33);
          }
          res.set_header("ETag", "\"an earlier file\"");
        }
      }
      replies_.push_back({req.get_header_value("Range"), res.status, 0});
      index = replies_.size() - 1;
    }
    res.set_chunked_content_provider(result->get_header_value("Content-Type").c_str(),
                                     [this, body, cut, bundle, index](std::size_t offset, httplib::DataSink& sink) {
                                       const std::size_t end = cut > 0 ? cut : body->size();
                                       if (offset >= end) {
                                         if (cut > 0) {
                                           return false;  // the connection drops at 90 %
                                         }
                                         sink.done();
                                         return true;
                                       }
                                       const std::size_t length = std::min<std::size_t>(end - offset, 32768);
                                       if (bundle) {
                                         std::lock_guard lock(mutex_);
                                         replies_[index].bodyBytes += length;
                                       }
                                       return sink.write(body->data() + offset, length);
                                     });
  }

  std::string backEnd_;
  Mode mode_;
  std::mutex mutex_;
  std::vector<Reply> replies_;

public:
  // Declared last: it stops, and its handlers end, before the fields they use go away.
  lumo::test::LoopbackHttpServer front;
};

struct ResumedUpdateTest : ::testing::TestWithParam<Mode>, lumo::test::GameFixture {
  ResumedUpdateTest()
  {
    server::ServerLog::SetStandardError(false);
    config = lumo::test::TestBackEndConfig(dir.Path());
    lumo::test::WriteFile(config.contentDir / "XML" / "Version", "42\n");
    Build("pet_a", "the 1.9.0 pet");
    Publish("");
    std::mt19937 random(3);
    std::string big(600 * 1024, '\0');
    for (char& c : big) {
      c = static_cast<char>(random());
    }
    Build("pet_a", big);
    Publish("1.9.1");
    published = lumo::test::ReadFile(config.contentDir / "1900001" / "Android" / "pet_a.assetpk");
    backEnd = std::make_unique<server::Server>(config);
    backEnd->Start();
    proxy = std::make_unique<CuttingProxy>(backEnd->BaseUrl(), GetParam());
  }
  ~ResumedUpdateTest() override
  {
    // The client's kept-alive connections go first, or the proxy waits for them to time out.
    engine.SetHttp(nullptr);
    proxy.reset();
    backEnd.reset();
    server::ServerLog::SetStandardError(true);
    DownloadData::DownServer.clear();
  }

  void Build(const std::string& name, const std::string& text) const
  {
    const fs::path build = config.contentDir / "Android";
    lumo::test::WriteFile(build / (name + ".assetpk"), lumo::test::BundleBytes(name, text));
    lumo::test::WriteFile(build / (name + ".assetpk.manifest"), "manifest of " + name);
  }

  // With the publishing tool's library, so the lists carry the files' CRC-32.
  void Publish(const std::string& newVersion) const
  {
    publisher::NewVersionView view;
    view.pathInput.text = config.contentDir.string();
    view.baseInput.text = "1.9.0";
    view.newInput.text = newVersion;
    if (newVersion.empty()) {
      view.CreateBaseVersion();
    } else {
      view.CreateNewVersion();
    }
  }

  server::ServerConfig config;
  std::string published;
  std::unique_ptr<server::Server> backEnd;
  std::unique_ptr<CuttingProxy> proxy;
};

TEST_P(ResumedUpdateTest, ACutBundleIsCompletedAndOnlyThePublishedFileIsCached)
{
  SaveManager::Save("type", "1.9.0");
  lumo::test::ClientUnderTest client(*this, proxy->front.Url(""));
  engine::Services::MutableSettings().Override("meta.QuorSdkKey", *config.sdkKey);
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  const std::string url = VersionManager::GetPath("pet_a", 1900001);
  ASSERT_TRUE(engine::BundleCache::Default().IsCached(url, 1900001));
  EXPECT_TRUE(lumo::test::ReadFile(engine::BundleCache::Default().PathFor(url, 1900001)) == published)
      << "the cache holds the published bundle byte for byte";

  const auto replies = proxy->BundleReplies();
  ASSERT_EQ(replies.size(), 2u) << "one cut reply and one more";
  const std::size_t size = published.size();
  const std::size_t cut = size * 9 / 10;
  EXPECT_EQ(replies[0].bodyBytes, cut);
  switch (GetParam()) {
    case Mode::Forward:
      EXPECT_EQ(replies[1].range, "bytes=" + std::to_string(cut) + "-");
      EXPECT_EQ(replies[1].status, 206);
      EXPECT_EQ(replies[1].bodyBytes, size - cut) << "only the rest was sent again";
      break;
    case Mode::ChangedFirst:
      EXPECT_EQ(replies[1].range, "bytes=" + std::to_string(cut) + "-") << "asked for the rest";
      EXPECT_EQ(replies[1].status, 200) << "the server saw the file had changed";
      EXPECT_EQ(replies[1].bodyBytes, size) << "started over";
      break;
    case Mode::IgnoreRanges:
      EXPECT_EQ(replies[1].status, 200);
      EXPECT_EQ(replies[1].bodyBytes, size) << "started over";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ResumedUpdateTest,
                         ::testing::Values(Mode::Forward, Mode::ChangedFirst, Mode::IgnoreRanges),
                         [](const ::testing::TestParamInfo<Mode>& mode) {
                           switch (mode.param) {
                             case Mode::Forward: return std::string("RangesForwarded");
                             case Mode::ChangedFirst: return std::string("BundleChangedBetweenTheRequests");
                             case Mode::IgnoreRanges: return std::string("ServerIgnoresRanges");
                           }
                           return std::string();
                         });

}  // namespace
