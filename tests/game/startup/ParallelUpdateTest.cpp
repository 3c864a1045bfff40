// update.parallel: the update fetches up to N bundles at once, and still notes them in list
// order, and the stored version only once every bundle is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UpdateTestSupport.h"
#include "engine/bundle/BundleCache.h"
#include "game/core/SaveManager.h"
#include "game/startup/VersionManager.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"

namespace {

using engine::BundleCache;
using lumo::test::PublishedUpdate;

// The engine's cache, with the end of one bundle's download held back until released, and
// the most downloads seen running at once.
class HoldingStore : public VersionManager::BundleStore {
public:
  // Wraps one real download and passes everything through, except that a held one does not report
  // its end until the store is released. It reads the store's flag through a reference, so it must
  // not outlive the store.
  class Held : public BundleCache::Download {
  public:
    Held(std::shared_ptr<BundleCache::Download> inner, const HoldingStore& store, bool held)
        : inner_(std::move(inner)), store_(store), held_(held)
    {
    }
    bool IsDone() const override { return (!held_ || store_.released) && inner_->IsDone(); }
    // Success and error follow the wrapper's own IsDone, so a held download that has in fact ended
    // gives neither away early.
    bool Succeeded() const override { return IsDone() && inner_->Succeeded(); }
    std::string Error() const override { return IsDone() ? inner_->Error() : std::string(); }
    std::int64_t DownloadedBytes() const override { return inner_->DownloadedBytes(); }
    std::int64_t TotalBytes() const override { return inner_->TotalBytes(); }
    // Capped below 1 until IsDone, or a held bundle whose bytes are all in would show as complete
    // while still reported as running.
    float Progress() const override { return IsDone() ? 1.0F : std::min(inner_->Progress(), 0.99F); }
    std::int64_t ResumedFrom() const override { return inner_->ResumedFrom(); }
    void Abort() override { inner_->Abort(); }
    // The real state behind the hold: lets the test see that the bytes have arrived while the
    // update still believes the download is running.
    bool InnerDone() const { return inner_->IsDone(); }

  private:
    std::shared_ptr<BundleCache::Download> inner_;
    const HoldingStore& store_;
    bool held_;
  };

  explicit HoldingStore(std::string heldName) : heldName_(std::move(heldName)) {}

  bool IsCached(std::string_view url, int version) const override { return cache_.IsCached(url, version); }
  std::shared_ptr<BundleCache::Download> Fetch(const std::string& url, int version, std::int64_t size,
                                               std::uint32_t crc) override
  {
    // The slash and the extension are part of the match, so a bundle whose name merely ends or
    // begins with the held name is not held.
    const bool held = url.find("/" + heldName_ + ".assetpk") != std::string::npos;
    auto download = std::make_shared<Held>(cache_.Fetch(url, version, size, crc), *this, held);
    downloads.push_back(download);
    // The new download is already in the list and counts too. A held one counts as running until
    // released, even when its bytes are in. The peak can only rise when a download is added, so
    // counting here is enough.
    const auto running = std::count_if(downloads.begin(), downloads.end(),
                                       [](const std::weak_ptr<Held>& d) { return !d.expired() && !d.lock()->IsDone(); });
    mostAtOnce = std::max(mostAtOnce, static_cast<int>(running));
    return download;
  }
  std::filesystem::path PathFor(std::string_view url, int version) const override
  {
    return cache_.PathFor(url, version);
  }
  std::filesystem::path Folder() const override { return cache_.Folder(); }

  bool released = false;
  int mostAtOnce = 0;
  // Weak, so that watching a download does not keep it alive once the update has dropped it; every
  // use has to lock and check.
  std::vector<std::weak_ptr<Held>> downloads;

private:
  std::string heldName_;
  BundleCache cache_ = BundleCache::Default();
};

struct ParallelUpdateTest : ::testing::TestWithParam<int>, lumo::test::GameFixture {
  ParallelUpdateTest() : published(40000)
  {
    server::ServerLog::SetStandardError(false);
    config = lumo::test::TestBackEndConfig(dir.Path());
    published.WriteTo(config.contentDir);
    backEnd = std::make_unique<server::Server>(config);
    backEnd->Start();
  }
  // The server goes first, while its log is still kept off standard error. The log switch and
  // DownServer are static and would otherwise carry over into the next test.
  ~ParallelUpdateTest() override
  {
    backEnd.reset();
    server::ServerLog::SetStandardError(true);
    DownloadData::DownServer.clear();
  }

  PublishedUpdate published;
  server::ServerConfig config;
  std::unique_ptr<server::Server> backEnd;
};

// Holding back the first bundle separates arriving from being noted: whatever else has come in,
// nothing may be stored until that one ends.
TEST_P(ParallelUpdateTest, UpToNAtOnceNotedInListOrder)
{
  const int parallel = GetParam();
  SaveManager::Save("type", PublishedUpdate::kInstalled);
  lumo::test::ClientUnderTest client(*this, backEnd->BaseUrl());
  engine::Services::MutableSettings().Override("meta.QuorSdkKey", *config.sdkKey);
  engine::Services::MutableSettings().Override("update.parallel", std::to_string(parallel));
  client.Start();
  // The first bundle of the list (pet_a of 1.9.1) is held back.
  auto store = std::make_unique<HoldingStore>("pet_a");
  // Taken before the store is moved into the VersionManager; the test goes on steering it through
  // this pointer.
  HoldingStore* holding = store.get();
  VersionManager::instance()->UseBundleStore(std::move(store));

  // Counts the held bundle as well, since InnerDone looks past the hold. With parallel 1 the
  // awaited count of 1 is therefore pet_a itself; with 3 or 8 it is all three bundles.
  const auto othersArrived = [&] {
    int arrived = 0;
    for (const auto& download : holding->downloads) {
      const auto held = download.lock();
      arrived += held && held->InnerDone() ? 1 : 0;
    }
    return arrived;
  };
  // With one at a time the held bundle blocks the rest; with more, the others arrive meanwhile.
  ASSERT_TRUE(client.RunUntil([&] { return othersArrived() >= std::min(parallel, 3); }));
  // The condition is never true, so this runs to its limit and gives a bundle noted too early, or
  // one download too many, the chance to show.
  client.RunUntil([] { return false; }, 30);
  // The update has three bundles, so a limit of 8 still peaks at 3.
  EXPECT_EQ(holding->mostAtOnce, std::min(parallel, 3));
  EXPECT_FALSE(SaveManager::ContainInt("pet_a"));
  EXPECT_FALSE(SaveManager::ContainInt("pet_b")) << "nothing is noted before the first of the list";
  EXPECT_FALSE(SaveManager::ContainInt("room"));
  EXPECT_EQ(SaveManager::LoadString("type"), PublishedUpdate::kInstalled);

  holding->released = true;
  ASSERT_TRUE(client.RunToVersionOk());
  EXPECT_EQ(SaveManager::LoadString("type"), PublishedUpdate::kNewest);
  EXPECT_EQ(SaveManager::LoadInt("pet_a"), 1900001);
  EXPECT_EQ(SaveManager::LoadInt("pet_b"), 1900002);
  EXPECT_EQ(SaveManager::LoadInt("room"), 1900002);
  EXPECT_EQ(published.Violation(engine::Services::Preferences(), BundleCache::Default(), DownloadData::DownServer),
            "");
}

// One at a time, exactly as many as there are bundles, and more than there are.
INSTANTIATE_TEST_SUITE_P(Parallel, ParallelUpdateTest, ::testing::Values(1, 3, 8),
                         [](const ::testing::TestParamInfo<int>& n) { return "N" + std::to_string(n.param); });

}  // namespace
