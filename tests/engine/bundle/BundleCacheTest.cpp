/*
 * Tests the on-disk bundle cache and the loads built on it, against a local test server and a
 * temporary folder. Fetch starts a download that moves on while the fixture runs frames, and its
 * result becomes an entry named by URL and version only when it is complete and matches the
 * expected size and CRC. The tests therefore look at both the download's outcome and the files
 * left in the folder. BundleLoad sits on top: it polls, fetches when there is no entry, and
 * replaces a damaged entry once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleLoad.h"
#include "support/TestSupport.h"
#include "BundleTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The server fixture is a base class, so its dir is ready when the cache member is built from it,
// and the cache is destroyed before the fixture.
struct BundleCacheTest : ::testing::Test, lumo::test::BundleServerFixture {
  engine::BundleCache cache{dir / "cache"};

  // Every file of the cache folder (entries and temporaries).
  std::vector<std::string> Files() const
  {
    std::vector<std::string> names;
    // The folder may not exist yet, and iterating over an absent folder would throw.
    if (fs::exists(cache.Folder())) {
      for (const auto& item : fs::directory_iterator(cache.Folder())) {
        names.push_back(item.path().filename().string());
      }
    }
    return names;
  }

  // Fixes the version at 1900002, so a test must ask IsCached and PathFor for that same version.
  // If the wait fails, the test is marked as failed but the unfinished download is still returned.
  std::shared_ptr<engine::BundleCache::Download> FetchToEnd(const std::string& path, std::int64_t size,
                                                            std::uint32_t crc)
  {
    auto download = cache.Fetch(server.Url(path), 1900002, size, crc);
    EXPECT_TRUE(RunUntil([&] { return download->IsDone(); }, "the download"));
    return download;
  }
};

TEST_F(BundleCacheTest, ACompleteDownloadEntersTheCacheUnderItsEntryName)
{
  const auto download = FetchToEnd("/bundle", static_cast<std::int64_t>(body.size()), lumo::test::Crc(body));
  EXPECT_TRUE(download->Succeeded()) << download->Error();
  EXPECT_EQ(download->Progress(), 1.0F);
  EXPECT_EQ(download->DownloadedBytes(), static_cast<std::int64_t>(body.size()));
  ASSERT_TRUE(cache.IsCached(server.Url("/bundle"), 1900002));
  EXPECT_FALSE(cache.IsCached(server.Url("/bundle"), 1900003)) << "another version is another entry";
  EXPECT_EQ(lumo::test::ReadFile(cache.PathFor(server.Url("/bundle"), 1900002)), body);
  EXPECT_EQ(Files().size(), 1u) << "no temporary is left beside the entry";
}

// Every way a download can end short or wrong: none may leave an entry or a temporary.
TEST_F(BundleCacheTest, ShortInterruptedOrWrongDownloadsAreNeverCached)
{
  const auto size = static_cast<std::int64_t>(body.size());
  struct Case {
    const char* what;
    const char* path;
    std::int64_t size;
    std::uint32_t crc;
    const char* error;
  };
  // A size or CRC of 0 means that it is not checked, which lets the dropped connection and the
  // HTTP error fail for their own reasons. Flipping the lowest bit of the real CRC gives a value
  // sure to differ, while the size is left right so that the CRC check is the one to fail.
  const std::vector<Case> cases = {
      {"shorter than the list says", "/bundle", size + 10, 0, "size mismatch"},
      {"longer than the list says", "/bundle", size - 1, 0, "size mismatch"},
      {"connection dropped half way", "/cut", 0, 0, ""},
      {"CRC of another file", "/bundle", size, lumo::test::Crc(body) ^ 1U, "CRC mismatch"},
      {"HTTP error", "/missing", 0, 0, "404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto download = FetchToEnd(c.path, c.size, c.crc);
    EXPECT_FALSE(download->Succeeded());
    EXPECT_FALSE(download->Error().empty());
    EXPECT_NE(download->Error().find(c.error), std::string::npos) << download->Error();
    EXPECT_FALSE(cache.IsCached(server.Url(c.path), 1900002));
    // The cases share one folder, so it is checked after each of them; a leftover is then reported
    // under the case that made it.
    EXPECT_TRUE(Files().empty()) << "left: " << (Files().empty() ? "" : Files().front());
  }
}

TEST_F(BundleCacheTest, ADownloadDroppedWhileRunningLeavesNothing)
{
  // Announces the full length, sends 4 bytes and then stalls, which holds the download half way
  // for as long as the test needs. The Stopping check lets the handler return when the server
  // shuts down; without it the loop would never end.
  server.Server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset == 0) {
                                 return sink.write(body.data(), 4);
                               }
                               while (!server.Stopping()) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               }
                               return false;
                             });
  });
  auto download = cache.Fetch(server.Url("/slow"), 7, 0, 0);
  // Waiting for the first bytes makes sure that a running transfer is dropped, not one that has
  // yet to start.
  ASSERT_TRUE(RunUntil([&] { return download->DownloadedBytes() >= 4; }, "the first bytes"));
  EXPECT_FALSE(download->IsDone());
  // Gives up the test's only handle, without calling Abort. The frames after it give the engine a
  // chance to finish the clean-up.
  download.reset();
  Frames(2);
  EXPECT_FALSE(cache.IsCached(server.Url("/slow"), 7));
  EXPECT_TRUE(Files().empty());
}

// Abort ends a running download for good: one failed outcome that never changes, nothing
// on disk, even when the body would have completed afterwards.
TEST_F(BundleCacheTest, AbortEndsARunningDownloadWithNothingLeft)
{
  // Shared with the handler, which stays registered with the server after this test's local
  // variables are gone.
  auto release = std::make_shared<std::atomic<bool>>(false);
  server.Server().Get("/held", [this, release](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [this, release](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset == 0) {
                                 return sink.write(body.data(), 4);
                               }
                               while (!*release && !server.Stopping()) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                               // Sends the rest once released, so the body becomes complete and
                               // its size matches. Only the abort can then account for the failed
                               // outcome.
                               return sink.write(body.data() + 4, body.size() - 4);
                             });
  });
  auto download = cache.Fetch(server.Url("/held"), 7, static_cast<std::int64_t>(body.size()), 0);
  ASSERT_TRUE(RunUntil([&] { return download->DownloadedBytes() >= 4; }, "the first bytes"));
  ASSERT_FALSE(download->IsDone());
  // Must come before the release, or the download could finish first and there would be nothing
  // left to abort.
  download->Abort();
  *release = true;
  // Gives the rest of the body twenty chances to arrive, and checks each time that the outcome has
  // not changed.
  for (int frame = 0; frame < 20; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(download->IsDone());
    EXPECT_FALSE(download->Succeeded());
    EXPECT_EQ(download->Error(), engine::BundleCache::Download::kAborted);
    engine.Http().Wait(std::chrono::milliseconds(2));
    Frames(1);
  }
  download->Abort();  // a second time: changes nothing
  EXPECT_EQ(download->Error(), engine::BundleCache::Download::kAborted);
  EXPECT_FALSE(cache.IsCached(server.Url("/held"), 7));
  EXPECT_TRUE(Files().empty()) << "left: " << (Files().empty() ? "" : Files().front());

  // Once an entry is in, aborting the finished download keeps it.
  const auto done = FetchToEnd("/bundle", 0, 0);
  ASSERT_TRUE(done->Succeeded());
  done->Abort();
  EXPECT_TRUE(done->Succeeded());
  EXPECT_TRUE(cache.IsCached(server.Url("/bundle"), 1900002));
}

TEST_F(BundleCacheTest, EntryNamesAreHashesOfTheUrlNeverItsText)
{
  // Carries a user name and password, which must not show up in a file name.
  const std::string url = "http://user:pw@example.test/1900002/Android/pet_sample.assetpk";
  const std::string name = cache.PathFor(url, 1900002).filename().string();
  for (const char* part : {"user", "pw", "example", "Android", "pet_sample", "/", ":"}) {
    EXPECT_EQ(name.find(part), std::string::npos) << part << " shows in " << name;
  }
  EXPECT_EQ(cache.PathFor(url, 1900002), cache.PathFor(url, 1900002)) << "stable";
  // One more character in the URL, or another version of the same URL, gives another entry.
  EXPECT_NE(cache.PathFor(url, 1900002), cache.PathFor(url + "x", 1900002));
  EXPECT_NE(cache.PathFor(url, 1900002), cache.PathFor(url, 1900003));
  EXPECT_EQ(cache.PathFor(url, 1).parent_path(), cache.Folder());
}

TEST_F(BundleCacheTest, CleanTemporariesRemovesLeftoversAndKeepsEntries)
{
  const auto entry = FetchToEnd("/bundle", 0, 0);
  ASSERT_TRUE(entry->Succeeded());
  const fs::path entryFile = cache.PathFor(server.Url("/bundle"), 1900002);
  // Two forms of leftover, one ending in .tmp and one with a further .part. Both begin with the
  // entry's own name, so the clean-up must tell them apart from the entry by what follows.
  lumo::test::WriteFile(fs::path(entryFile.string() + ".3.tmp"), "half");
  lumo::test::WriteFile(fs::path(entryFile.string() + ".4.tmp.part"), "half");
  cache.CleanTemporaries();
  EXPECT_EQ(Files(), std::vector<std::string>{entryFile.filename().string()});
  engine::BundleCache(dir / "absent").CleanTemporaries();  // no folder yet: nothing to do
}

TEST_F(BundleCacheTest, EvictRemovesTheEntry)
{
  // The download handle is dropped at once; the finished entry does not depend on it.
  ASSERT_TRUE(FetchToEnd("/bundle", 0, 0)->Succeeded());
  cache.Evict(server.Url("/bundle"), 1900002);
  EXPECT_FALSE(cache.IsCached(server.Url("/bundle"), 1900002));
  cache.Evict(server.Url("/bundle"), 1900002);  // absent: harmless
}

// A load through the cache: fetched once, read from the device afterwards.
TEST_F(BundleCacheTest, LoadFetchesOnceThenReadsTheCachedEntry)
{
  for (int round = 0; round < 2; ++round) {
    // A new load for each round, so only the cache can carry the bundle from the first to the
    // second. The server's count of 1 at the end shows that round two made no request.
    engine::BundleLoad load(cache, server.Url("/bundle"), 5, "Texts");
    ASSERT_TRUE(RunUntil([&] { return load.Poll(); }, "the load"));
    ASSERT_TRUE(load.Error().empty()) << load.Error();
    ASSERT_NE(load.Bundle(), nullptr);
    EXPECT_EQ(load.Bundle()->LoadAsset("GREETING")->Text(), "hello");
  }
  EXPECT_EQ(hits, 1);
}

TEST_F(BundleCacheTest, ADamagedEntryIsEvictedAndFetchedAgainOnce)
{
  // Plants a bad file where the entry for version 5 belongs. The load finds it, fails to read it,
  // evicts it and fetches once, hence one hit.
  lumo::test::WriteFile(cache.PathFor(server.Url("/bundle"), 5), "LPAK broken");
  engine::BundleLoad load(cache, server.Url("/bundle"), 5, "Texts");
  ASSERT_TRUE(RunUntil([&] { return load.Poll(); }, "the load"));
  EXPECT_TRUE(load.Error().empty()) << load.Error();
  EXPECT_NE(load.Bundle(), nullptr);
  EXPECT_EQ(hits, 1);

  // The server itself serves a broken file: one more fetch, then the load fails and
  // nothing stays cached.
  body = "not a bundle";
  // Uses version 6 because version 5 now holds a good entry, which would load without asking the
  // server.
  lumo::test::WriteFile(cache.PathFor(server.Url("/bundle"), 6), "LPAK broken");
  engine::BundleLoad broken(cache, server.Url("/bundle"), 6, "Texts");
  ASSERT_TRUE(RunUntil([&] { return broken.Poll(); }, "the broken bundle's load"));
  EXPECT_EQ(broken.Bundle(), nullptr);
  EXPECT_NE(broken.Error().find("Texts"), std::string::npos) << broken.Error();
  // The count goes on from the first half: 1 before, plus a single fetch now. A load that kept
  // retrying would go beyond 2.
  EXPECT_EQ(hits, 2);
  EXPECT_FALSE(cache.IsCached(server.Url("/bundle"), 6));
}

TEST_F(BundleCacheTest, FailedLoadsCarryTheirErrorText)
{
  // A plain file path in place of a URL is read directly, so the first Poll already reports the
  // end without any frames.
  engine::BundleLoad missingFile(cache, (dir / "none.assetpk").string(), 1, "none");
  EXPECT_TRUE(missingFile.Poll());
  EXPECT_NE(missingFile.Error().find("none.assetpk"), std::string::npos) << missingFile.Error();

  engine::BundleLoad missingUrl(cache, server.Url("/missing"), 1, "none");
  ASSERT_TRUE(RunUntil([&] { return missingUrl.Poll(); }, "the missing bundle's load"));
  EXPECT_NE(missingUrl.Error().find("404"), std::string::npos) << missingUrl.Error();
  EXPECT_EQ(missingUrl.Bundle(), nullptr);
  // Progress reaches 1 on failure too, so it tells that the load has ended, not that it succeeded.
  EXPECT_EQ(missingUrl.Progress(), 1.0F);
}

}  // namespace
