// Downloads into the bundle cache that break off and are fetched again: the rest is asked
// for with a range while the server's validator holds, anything else starts over, and only
// a whole file that passes the size and CRC checks enters the cache.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "BundleTestSupport.h"
#include "engine/bundle/BundleCache.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;

// One file on the loopback server, with what a test makes it do wrong.
struct ServedFile {
  std::mutex mutex;
  std::string body;
  std::string etag = "\"v1\"";
  // The next reply sends this many body bytes, then drops the connection (0: no cut).
  std::size_t cutAfter = 0;
  // The next reply sends this many body bytes, then waits until released and drops the
  // connection (0: no wait).
  std::size_t holdAfter = 0;
  std::atomic<bool> released{false};
  bool ignoreRanges = false;
  // Honours a range whatever If-Range says (a broken server): a resume can then splice.
  bool ignoreIfRange = false;
  std::size_t bytesSent = 0;
  std::vector<std::string> ranges;  // the Range header of each request ("" without one)
};

struct BundleResumeTest : ::testing::Test, lumo::test::BundleServerFixture {
  BundleResumeTest()
  {
    file.body = std::string(200000, '\0');
    for (std::size_t i = 0; i < file.body.size(); ++i) {
      file.body[i] = static_cast<char>((i * 7919) % 251);
    }
    server.Server().Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
      Serve(request, response);
    });
  }

  void Serve(const httplib::Request& request, httplib::Response& response)
  {
    std::lock_guard lock(file.mutex);
    file.ranges.push_back(request.get_header_value("Range"));
    response.set_header("ETag", file.etag);
    // Set, or the loopback server would call any reply to a Range a 206.
    response.status = 200;
    std::size_t from = 0;
    const std::string range = request.get_header_value("Range");
    const bool validatorHolds = !request.has_header("If-Range") || request.get_header_value("If-Range") == file.etag;
    if (!range.empty() && !file.ignoreRanges && (validatorHolds || file.ignoreIfRange)) {
      from = std::stoul(range.substr(6));
      if (from >= file.body.size()) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(file.body.size()));
        return;
      }
      response.status = 206;
      response.set_header("Content-Range", "bytes " + std::to_string(from) + "-" +
                                               std::to_string(file.body.size() - 1) + "/" +
                                               std::to_string(file.body.size()));
    }
    const std::string part = file.body.substr(from);
    const std::size_t cut = std::exchange(file.cutAfter, 0);
    const std::size_t hold = std::exchange(file.holdAfter, 0);
    // Chunked, so that the loopback server adds no range handling of its own.
    response.set_chunked_content_provider(
        "application/octet-stream", [this, part, cut, hold](std::size_t offset, httplib::DataSink& sink) {
          if (hold > 0 && offset >= hold) {
            while (!file.released && !server.Stopping()) {
              std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return false;  // nobody reads this connection any more
          }
          const std::size_t end = cut > 0 ? std::min(cut, part.size()) : part.size();
          if (offset >= end) {
            if (cut > 0) {
              return false;  // the cut: the connection drops before the body ends
            }
            sink.done();
            return true;
          }
          std::size_t length = std::min<std::size_t>(end - offset, 16384);
          if (hold > offset) {
            length = std::min(length, hold - offset);
          }
          {
            std::lock_guard sent(file.mutex);
            file.bytesSent += length;
          }
          return sink.write(part.data() + offset, length);
        });
  }

  std::shared_ptr<BundleCache::Download> Fetch(std::uint32_t crc = 0)
  {
    std::int64_t size = 0;
    {
      std::lock_guard lock(file.mutex);
      size = static_cast<std::int64_t>(file.body.size());
      if (crc == 0) {
        crc = lumo::test::Crc(file.body);
      }
    }
    auto download = cache.Fetch(server.Url("/file"), 3, size, crc);
    EXPECT_TRUE(RunUntil([&] { return download->IsDone(); }));
    return download;
  }

  std::size_t TakeBytesSent()
  {
    std::lock_guard lock(file.mutex);
    return std::exchange(file.bytesSent, 0);
  }
  std::string LastRange()
  {
    std::lock_guard lock(file.mutex);
    return file.ranges.empty() ? "" : file.ranges.back();
  }
  void CutNextAt(std::size_t bytes)
  {
    std::lock_guard lock(file.mutex);
    file.cutAfter = bytes;
  }
  std::string Cached() const { return lumo::test::ReadFile(cache.PathFor(server.Url("/file"), 3)); }
  fs::path Partial() const
  {
    return fs::path(cache.PathFor(server.Url("/file"), 3).string() + std::string(BundleCache::kPartialSuffix));
  }

  ServedFile file;
  BundleCache cache{dir / "cache"};
};

TEST_F(BundleResumeTest, ACutDownloadResumesFromWhereItStoppedAndFetchesOnlyTheRest)
{
  const std::size_t size = file.body.size();
  const std::size_t cut = size * 9 / 10;
  CutNextAt(cut);
  const auto broken = Fetch();
  ASSERT_TRUE(broken->IsDone());
  EXPECT_FALSE(broken->Succeeded());
  EXPECT_EQ(TakeBytesSent(), cut);
  EXPECT_EQ(fs::file_size(Partial()), cut) << "what arrived is kept beside the entry";

  const auto resumed = Fetch();
  EXPECT_TRUE(resumed->Succeeded()) << resumed->Error();
  EXPECT_EQ(LastRange(), "bytes=" + std::to_string(cut) + "-");
  EXPECT_EQ(TakeBytesSent(), size - cut) << "only the rest is sent again";
  EXPECT_EQ(resumed->ResumedFrom(), static_cast<std::int64_t>(cut));
  EXPECT_TRUE(Cached() == file.body) << "the cache holds the file as served";
  EXPECT_FALSE(fs::exists(Partial()));
  EXPECT_EQ(fs::directory_iterator(cache.Folder())->path(), cache.PathFor(server.Url("/file"), 3))
      << "the entry alone is left";
}

// Every way the second request can meet a file that is not the one it began: it starts over,
// and what enters the cache is always the whole file the server holds now.
TEST_F(BundleResumeTest, AFileChangedOrAServerWithoutRangesStartsOver)
{
  struct Case {
    const char* what;
    bool change;
    bool ignoreRanges;
  };
  for (const Case c : {Case{"changed between the two requests", true, false},
                       Case{"a server that ignores ranges", false, true},
                       Case{"changed, and ranges ignored", true, true}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(cache.Folder());
    {
      std::lock_guard lock(file.mutex);
      file.ignoreRanges = c.ignoreRanges;
      file.body[0] = 'a';
      file.etag = "\"a\"";
    }
    CutNextAt(file.body.size() / 2);
    ASSERT_FALSE(Fetch()->Succeeded());
    TakeBytesSent();
    if (c.change) {
      std::lock_guard lock(file.mutex);
      file.body[0] = 'b';
      file.body += "more";
      file.etag = "\"b\"";
    }
    const auto again = Fetch();
    EXPECT_TRUE(again->Succeeded()) << again->Error();
    EXPECT_EQ(again->ResumedFrom(), 0);
    EXPECT_EQ(TakeBytesSent(), file.body.size()) << "the whole file again";
    EXPECT_TRUE(Cached() == file.body) << "the cache holds the file as served";
  }
}

// A server that answers the range of a file that has changed (it ignores If-Range and even
// sends the old tag): the spliced file fails the CRC check, never enters the cache, and the
// next try starts from nothing.
TEST_F(BundleResumeTest, ASplicedFileIsNeverCached)
{
  file.ignoreIfRange = true;
  CutNextAt(file.body.size() / 2);
  ASSERT_FALSE(Fetch()->Succeeded());
  std::string changed = file.body;
  for (char& c : changed) {
    c = static_cast<char>(c ^ 0x5A);
  }
  {
    std::lock_guard lock(file.mutex);
    file.body = changed;
  }
  const auto spliced = Fetch();
  EXPECT_FALSE(spliced->Succeeded());
  EXPECT_NE(spliced->Error().find("CRC mismatch"), std::string::npos) << spliced->Error();
  EXPECT_FALSE(cache.IsCached(server.Url("/file"), 3));
  EXPECT_FALSE(fs::exists(Partial())) << "a partial that made a bad file is no start for another";

  const auto fresh = Fetch();
  EXPECT_TRUE(fresh->Succeeded()) << fresh->Error();
  EXPECT_EQ(LastRange(), "");
  EXPECT_TRUE(Cached() == changed);
}

// The same broken server, but its tag tells the file changed: caught before a byte is
// written, and the try after starts from nothing.
TEST_F(BundleResumeTest, ARangeOfAFileWhoseTagChangedIsRefused)
{
  file.ignoreIfRange = true;
  CutNextAt(file.body.size() / 2);
  ASSERT_FALSE(Fetch()->Succeeded());
  {
    std::lock_guard lock(file.mutex);
    file.body[0] = static_cast<char>(file.body[0] + 1);
    file.etag = "\"v2\"";
  }
  const auto refused = Fetch();
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_NE(refused->Error().find("changed"), std::string::npos) << refused->Error();
  EXPECT_FALSE(fs::exists(Partial()));
  const auto fresh = Fetch();
  EXPECT_TRUE(fresh->Succeeded()) << fresh->Error();
  EXPECT_EQ(LastRange(), "");
  EXPECT_TRUE(Cached() == file.body);
}

// A download stopped half way (the update's stall watch stops one) keeps what arrived, as
// a broken one does, and the next fetch takes up from there.
TEST_F(BundleResumeTest, AnAbortedDownloadLeavesItsBytesToResumeFrom)
{
  const std::size_t held = 65536;
  file.holdAfter = held;
  auto stopped = cache.Fetch(server.Url("/file"), 3, static_cast<std::int64_t>(file.body.size()),
                             lumo::test::Crc(file.body));
  ASSERT_TRUE(RunUntil([&] { return stopped->DownloadedBytes() >= static_cast<std::int64_t>(held); }));
  stopped->Abort();
  EXPECT_EQ(stopped->Error(), BundleCache::Download::kAborted);
  file.released = true;
  stopped.reset();
  EXPECT_EQ(fs::file_size(Partial()), held);
  TakeBytesSent();

  const auto resumed = Fetch();
  EXPECT_TRUE(resumed->Succeeded()) << resumed->Error();
  EXPECT_EQ(LastRange(), "bytes=" + std::to_string(held) + "-");
  EXPECT_EQ(TakeBytesSent(), file.body.size() - held);
  EXPECT_TRUE(Cached() == file.body);
}

// A partial that already holds every byte (the connection broke as the last one came):
// the server says there is nothing after it, and the checks let it in.
TEST_F(BundleResumeTest, APartialThatIsTheWholeFileCompletesWithoutABodyMore)
{
  const fs::path partial = Partial();
  lumo::test::WriteFile(partial, file.body);
  lumo::test::WriteFile(fs::path(cache.PathFor(server.Url("/file"), 3).string() +
                                 std::string(BundleCache::kValidatorSuffix)),
                        file.etag + "\n");
  const auto done = Fetch();
  EXPECT_TRUE(done->Succeeded()) << done->Error();
  EXPECT_EQ(TakeBytesSent(), 0u);
  EXPECT_TRUE(Cached() == file.body) << "the cache holds the file as served";
}

// What a process leaves when it ends half way: kept for the next start while it is young and
// has its validator; anything else goes.
TEST_F(BundleResumeTest, PartialsOutliveTheProcessButNotTheirLifetime)
{
  CutNextAt(file.body.size() / 3);
  ASSERT_FALSE(Fetch()->Succeeded());
  const fs::path validator(cache.PathFor(server.Url("/file"), 3).string() + std::string(BundleCache::kValidatorSuffix));
  ASSERT_TRUE(fs::exists(validator));
  cache.CleanTemporaries();
  EXPECT_TRUE(fs::exists(Partial()));
  EXPECT_TRUE(fs::exists(validator));

  fs::last_write_time(Partial(), fs::file_time_type::clock::now() - BundleCache::kPartialLifetime -
                                     std::chrono::hours(1));
  cache.CleanTemporaries();
  EXPECT_FALSE(fs::exists(Partial()));
  cache.CleanTemporaries();
  EXPECT_FALSE(fs::exists(validator)) << "a validator without its partial goes too";

  // Without a validator from the server, a cut leaves nothing to resume from.
  {
    std::lock_guard lock(file.mutex);
    file.etag.clear();
  }
  CutNextAt(file.body.size() / 3);
  ASSERT_FALSE(Fetch()->Succeeded());
  EXPECT_FALSE(fs::exists(Partial()));
}

}  // namespace
