#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/bundle/Asset.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "game/content/DownloadManager.h"
#include "game/core/GameControl.h"
#include "game/startup/Logo.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "tools/packer/BundlePacker.h"

namespace {

// The sample bundles as the packer builds them, shipped as the packaged copies.
class DownloadManagerSampleTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  DownloadManagerSampleTest()
  {
    DownloadManager::ResetStatics();
    packed =
        packer::BundlePacker::Pack(lumo::test::SourceDir() / "data" / "bundles", dir / "assets" / "Android");
    engine::GameObject* root = engine::GameObject::Create("GameControl");
    root->AddComponent<GameControl>()->StopCoroutine("ShowTime");
    manager = DownloadManager::instance();
    manager->Init();
  }
  ~DownloadManagerSampleTest() override { DownloadManager::ResetStatics(); }

  void RunUntilIdle()
  {
    for (int i = 0; i < 50 && (manager->isDownloading() || !DownloadManager::downloadList.empty()); ++i) {
      Frames(1);
    }
  }

  packer::BundlePackResult packed;
  DownloadManager* manager = nullptr;
};

TEST_F(DownloadManagerSampleTest, LoadsThePackedManifestModelsAndClips)
{
  manager->DownloadBundleManifest();
  RunUntilIdle();
  ASSERT_TRUE(Logo::manifestLoadOK);
  ASSERT_NE(DownloadManager::bundleManifest, nullptr);
  EXPECT_FALSE(DownloadManager::saveList.contains("Android")) << "the manifest bundle is no held bundle";

  engine::Ref<engine::Object> pet;
  engine::Asset* clip = nullptr;
  manager->AddDown("Pet_Sample", [&](engine::Object* got) { pet = got; });
  manager->AddDown("bgm_home", [&](engine::Object* got) { clip = dynamic_cast<engine::Asset*>(got); });
  EXPECT_TRUE(DownloadManager::downloadingList.contains("common")) << "the pet's dependency";
  RunUntilIdle();
  ASSERT_TRUE(pet);
  EXPECT_EQ(pet->Name(), "Pet_Sample");
  EXPECT_NE(dynamic_cast<engine::GameObject*>(pet.Get())->FindChild("Shadow"), nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Kind(), content::AssetKind::AudioClip);
  EXPECT_TRUE(manager->errorList.empty());
}

// The CRC the packer lists is the one the cache checks a download against.
TEST_F(DownloadManagerSampleTest, ThePackersCrcIsTheOneTheCacheChecks)
{
  const packer::PackedBundle* sample = nullptr;
  for (const auto& bundle : packed.bundles) {
    if (bundle.name == "Pet_Sample") {
      sample = &bundle;
    }
  }
  ASSERT_NE(sample, nullptr);
  const std::string bytes = lumo::test::ReadFile(dir / "assets" / "Android" / sample->fileName);
  lumo::test::LoopbackHttpServer server;
  server.Server().Get("/pet", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(bytes, "application/octet-stream");
  });
  server.Start();
  engine.SetHttp(std::make_unique<engine::HttpClient>());
  auto cache = engine::BundleCache::Default();
  auto download = cache.Fetch(server.Url("/pet"), 1, static_cast<std::int64_t>(sample->size), sample->crc);
  for (int i = 0; i < 500 && !download->IsDone(); ++i) {
    engine.Http().Wait(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_TRUE(download->Succeeded()) << download->Error();
  EXPECT_TRUE(cache.IsCached(server.Url("/pet"), 1));
  download.reset();
  engine.SetHttp(nullptr);
}

}  // namespace
