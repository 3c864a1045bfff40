#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/AsciiCase.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/BundleManifest.h"
#include "engine/bundle/Asset.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "game/content/CustomBundle.h"
#include "game/content/DownloadData.h"
#include "game/content/DownloadManager.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/InstanceManager.h"
#include "game/core/SaveManager.h"
#include "game/startup/Logo.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;

std::string Bytes(const content::AssetBundleWriter& writer)
{
  const auto bytes = writer.Write();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A client with the download manager on its root object, and bundles in the packaged assets.
class DownloadManagerTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  DownloadManagerTest()
  {
    DownloadManager::ResetStatics();
    engine::GameObject* root = engine::GameObject::Create("GameControl");
    // The start-up sequence is not part of these tests.
    root->AddComponent<GameControl>()->StopCoroutine("ShowTime");
    manager = DownloadManager::instance();
    manager->Init();
  }
  ~DownloadManagerTest() override { DownloadManager::ResetStatics(); }

  // A bundle whose one text asset has the bundle's name.
  void Packaged(const std::string& name, const std::string& text = "text")
  {
    content::AssetBundleWriter writer;
    writer.AddAsset(name, content::AssetKind::Text, text);
    WritePackaged(name, Bytes(writer));
  }
  void PackagedModel(const std::string& name)
  {
    content::AssetBundleWriter writer;
    const char* model = R"({"name": "model", "children": [{"name": "Part"}]})";
    writer.AddAsset(name, content::AssetKind::ObjectTemplate, model);
    WritePackaged(name, Bytes(writer));
  }
  void WritePackaged(const std::string& name, const std::string& bytes)
  {
    lumo::test::WriteFile(dir / "assets" / "Android" / (base::ToLowerAscii(name) + ".assetpk"), bytes);
  }
  // The platform's manifest bundle, loaded: later requests resolve their dependencies.
  void LoadManifest(const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles)
  {
    content::BundleManifest manifest;
    for (const auto& [file, deps] : bundles) {
      manifest.Add(file, deps);
    }
    content::AssetBundleWriter writer;
    writer.AddAsset(std::string(content::BundleManifest::kManifestAsset), content::AssetKind::Manifest,
                    manifest.ToBytes());
    WritePackaged("Android", Bytes(writer));
    manager->DownloadBundleManifest();
    Frames(2);
    ASSERT_NE(DownloadManager::bundleManifest, nullptr);
    ASSERT_TRUE(Logo::manifestLoadOK);
    DownloadManager::totalDownCount = 0;
  }
  // A handler that notes "tag:name of what it got" (or "tag:none").
  DownloadManager::downHandler Note(const std::string& tag)
  {
    return [this, tag](engine::Object* got) { calls.push_back(tag + ":" + (got ? got->Name() : "none")); };
  }
  void RunUntilIdle(int frames = 20)
  {
    for (int i = 0; i < frames && (manager->isDownloading() || !DownloadManager::downloadList.empty()); ++i) {
      maxRunning = std::max(maxRunning, DownloadManager::downloadingList.size());
      Frames(1);
    }
  }

  DownloadManager* manager = nullptr;
  Calls calls;
  std::size_t maxRunning = 0;
};

TEST_F(DownloadManagerTest, InitMakesTheHiddenPoolAndCleansLeftoverDownloads)
{
  const auto folder = engine::BundleCache::Default().Folder();
  lumo::test::WriteFile(folder / "0123_1900002.assetpk.7.tmp.part", "half a bundle");
  lumo::test::WriteFile(folder / "0123_1900002.assetpk", "an entry");
  manager->Init();
  EXPECT_FALSE(std::filesystem::exists(folder / "0123_1900002.assetpk.7.tmp.part"));
  EXPECT_TRUE(std::filesystem::exists(folder / "0123_1900002.assetpk"));
  ASSERT_TRUE(manager->saveInstance);
  EXPECT_EQ(manager->saveInstance->Name(), "DownInstancePool");
  EXPECT_FALSE(manager->saveInstance->activeSelf());
  EXPECT_EQ(manager->gameObject().Children().size(), 1u) << "a second Init makes no second pool";
  EXPECT_EQ(DownloadData::nowPlatform, DownloadData::PlatformType::Android);
}

TEST_F(DownloadManagerTest, AHeldBundleAnswersInsideAddDown)
{
  Packaged("bgm_home");
  manager->AddDown("bgm_home", Note("first"));
  EXPECT_TRUE(calls.empty()) << "a load answers in a later frame";
  RunUntilIdle();
  ASSERT_EQ(calls, Calls{"first:bgm_home"});
  manager->AddDown("BGM_HOME", Note("again"));
  EXPECT_EQ(calls, (Calls{"first:bgm_home", "again:bgm_home"})) << "answered before AddDown returned";
  EXPECT_EQ(DownloadManager::totalDownCount, 1);
  manager->AddDown("", Note("empty"));
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DownloadManagerTest, ThreeRequestsForOneNameMakeOneLoadAndThreeCallsInOrder)
{
  Packaged("Texts");
  int completions = 0;
  struct Probe : engine::Component {
    int* count = nullptr;
    void Done(const EventArgs& args)
    {
      ASSERT_TRUE(args.has_value());
      EXPECT_TRUE(args->empty());
      ++*count;
    }
  };
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
  probe->count = &completions;
  manager->AddDown("Texts", Note("a"));
  manager->AddDown("Texts", Note("b"));
  Frames(1);  // the load is running now: the third joins it there
  manager->AddDown("Texts", Note("c"));
  manager->AddFinishEvent(eventHandler::Bind(probe, &Probe::Done));
  RunUntilIdle();
  EXPECT_EQ(calls, (Calls{"a:Texts", "b:Texts", "c:Texts"}));
  EXPECT_EQ(DownloadManager::totalDownCount, 1) << "one load";
  EXPECT_EQ(completions, 1);
  manager->AddFinishEvent(eventHandler::Bind(probe, &Probe::Done));
  EXPECT_EQ(completions, 2) << "nothing loading: answered at once";
}

TEST_F(DownloadManagerTest, FiveRequestsWithTheManifestRunThreeAtOnce)
{
  LoadManifest({});
  for (const char* name : {"b1", "b2", "b3", "b4", "b5"}) {
    Packaged(name);
    manager->AddDown(name, Note(name));
  }
  EXPECT_EQ(DownloadManager::downloadingList.size(), 3u);
  EXPECT_EQ(DownloadManager::downloadList.size(), 2u);
  EXPECT_EQ(DownloadManager::nowDownCount, 3);
  RunUntilIdle();
  EXPECT_LE(maxRunning, 3u);
  EXPECT_EQ(calls, (Calls{"b1:b1", "b2:b2", "b3:b3", "b4:b4", "b5:b5"}));
  EXPECT_EQ(DownloadManager::nowDownCount, 0);
  EXPECT_EQ(manager->GetCurrentPercent(), 1.0F);
}

TEST_F(DownloadManagerTest, ABundleWaitsForItsDependencyAndAModelBecomesAHiddenTemplate)
{
  LoadManifest({{"pet_a.assetpk", {"common.assetpk"}}, {"common.assetpk", {}}});
  Packaged("Common");
  PackagedModel("Pet_A");
  manager->AddDown("Pet_A", Note("pet"));
  EXPECT_TRUE(DownloadManager::downloadingList.contains("common"));
  ASSERT_EQ(DownloadManager::downloadList.size(), 1u);
  EXPECT_EQ(DownloadManager::downloadList.front().name, "Pet_A") << "waits for its dependency";
  RunUntilIdle();
  ASSERT_EQ(calls, Calls{"pet:Pet_A"});
  ASSERT_TRUE(DownloadManager::saveMod.contains("Pet_A"));
  engine::GameObject* model = DownloadManager::saveMod["Pet_A"].Get();
  EXPECT_EQ(model->Parent(), manager->saveInstance.Get());
  EXPECT_FALSE(model->activeInHierarchy()) << "the hidden pool";
  EXPECT_NE(model->FindChild("Part"), nullptr);
  EXPECT_EQ(DownloadManager::modRefCachedCount["Pet_A"], 1);
  EXPECT_FALSE(DownloadManager::saveList.contains("Pet_A"));
  EXPECT_FALSE(DownloadManager::saveList.contains("common")) << "a dependency lives in its record only";
  EXPECT_TRUE(CustomBundle::sharedBundleList.empty())
      << "once its template exists, the model drops its bundles and those it needed";

  manager->AddDown("Pet_A", Note("again"));
  EXPECT_EQ(calls.back(), "again:Pet_A");
  EXPECT_EQ(DownloadManager::modRefCachedCount["Pet_A"], 2);
}

TEST_F(DownloadManagerTest, AModelNamedBundleWithoutItsObjectIsHeldLikeAnyMainBundle)
{
  LoadManifest({});
  Packaged("Pet_Empty_data");  // its asset has another name than the bundle
  content::AssetBundleWriter writer;
  writer.AddAsset("other", content::AssetKind::Text, "x");
  WritePackaged("Pet_Empty", Bytes(writer));
  manager->AddDown("Pet_Empty", Note("pet"));
  RunUntilIdle();
  EXPECT_EQ(calls, Calls{"pet:none"}) << "the bundle has no asset of its own name";
  EXPECT_TRUE(DownloadManager::saveList.contains("Pet_Empty"));
  EXPECT_FALSE(DownloadManager::saveMod.contains("Pet_Empty"));
}

TEST_F(DownloadManagerTest, AFullClearDuringLoadsCallsNoHandlerAfterwards)
{
  Packaged("one");
  Packaged("two");
  manager->AddDown("one", Note("one"));
  manager->AddDown("two", Note("two"));
  manager->Clear(std::nullopt, true);
  RunUntilIdle();
  Frames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(DownloadManager::nowDownCount, 0);
  EXPECT_TRUE(DownloadManager::downloadingList.empty());
  EXPECT_FALSE(DownloadManager::saveList.contains("one"));

  // A handler that clears everything: the handlers after it are not called either.
  manager->AddDown("one", [this](engine::Object*) {
    calls.push_back("clearing");
    manager->Clear(std::nullopt, true);
  });
  manager->AddDown("one", Note("after"));
  RunUntilIdle();
  Frames(2);
  EXPECT_EQ(calls, Calls{"clearing"});
  EXPECT_EQ(DownloadManager::nowDownCount, 0);
  EXPECT_TRUE(DownloadManager::downloadingList.empty());
}

TEST_F(DownloadManagerTest, FailedLoadsAreListedAndAnsweredWithNone)
{
  manager->AddDown("absent", [this](engine::Object* got) {
    calls.push_back(got ? "got" : "h:none");
    manager->AddDown("absent", Note("asked again"));  // joins this answer, is not lost
    throw std::runtime_error("handler fault");
  });
  manager->AddDown("absent", Note("next"));
  RunUntilIdle();
  EXPECT_EQ(calls, (Calls{"h:none", "next:none", "asked again:none"})) << "a failing handler stops no other";
  EXPECT_TRUE(log.Contains("downloca call back error :handler fault"));
  ASSERT_EQ(manager->errorList.size(), 1u);
  EXPECT_NE(manager->errorList[0].find("absent.assetpk"), std::string::npos);

  // A missing manifest bundle lets start-up go on, without an error entry.
  manager->DownloadBundleManifest();
  RunUntilIdle();
  EXPECT_TRUE(Logo::manifestLoadOK);
  EXPECT_EQ(DownloadManager::bundleManifest, nullptr);
  EXPECT_EQ(manager->errorList.size(), 1u);
}

// The manifest bundle answers its handler with none without looking for an asset of its own
// name; any other bundle's miss is still logged as a lookup that found nothing.
TEST_F(DownloadManagerTest, TheManifestLoadLogsNoMissingAssetOfItsOwnName)
{
  LoadManifest({{"bgm_home.assetpk", {}}});
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("has no asset"), std::string::npos) << line;
  }

  content::AssetBundleWriter writer;
  writer.AddAsset("another_name", content::AssetKind::Text, "text");
  WritePackaged("bgm_home", Bytes(writer));
  manager->AddDown("bgm_home", Note("h"));
  RunUntilIdle();
  EXPECT_EQ(calls, Calls{"h:none"});
  EXPECT_TRUE(log.Contains("bundle bgm_home has no asset bgm_home"));
}

TEST_F(DownloadManagerTest, ClearByNameUnloadsTheHeldBundle)
{
  Packaged("bgm_home");
  engine::Ref<engine::Object> clip;
  manager->AddDown("bgm_home", [&](engine::Object* got) { clip = got; });
  RunUntilIdle();
  ASSERT_TRUE(clip);
  manager->Clear("BGM_HOME", true);
  EXPECT_FALSE(DownloadManager::saveList.contains("bgm_home"));
  EXPECT_FALSE(clip) << "a deep clear unloads what was loaded from the bundle";

  // A shallow clear (a clip that has started playing): what its player holds lives on.
  std::shared_ptr<engine::Asset> playing;
  manager->AddDown("bgm_home", [&](engine::Object* got) {
    playing = dynamic_cast<engine::Asset*>(got)->shared_from_this();
  });
  RunUntilIdle();
  ASSERT_NE(playing, nullptr);
  manager->Clear("bgm_home", false);
  EXPECT_FALSE(DownloadManager::saveList.contains("bgm_home"));
  engine::AssetBundle::UnloadUnusedAssets();
  EXPECT_EQ(playing->Text(), "text");
}

TEST_F(DownloadManagerTest, UnusedModelsArePurgedInBatchesOfSixteen)
{
  InstanceManager* pools = InstanceManager::instance();
  std::vector<engine::Ref<engine::GameObject>> models;
  std::vector<engine::Ref<engine::GameObject>> copies;
  for (int i = 0; i < 16; ++i) {
    const std::string name = "role_" + std::to_string(i);
    engine::GameObject* model = engine::GameObject::Create(name, manager->saveInstance.Get());
    DownloadManager::saveMod[name] = model;
    models.emplace_back(model);
    manager->AddRef(name);
    engine::GameObject* copy = engine::GameObject::Create(name + "(copy)");
    pools->usePool[name].emplace_back(copy);
    copies.emplace_back(copy);
  }
  for (int i = 0; i < 15; ++i) {
    manager->RemoveRef("role_" + std::to_string(i));
  }
  EXPECT_EQ(DownloadManager::modNeedUnLoad.size(), 15u);
  EXPECT_TRUE(models[0]) << "fifteen unused templates stay";
  manager->AddRef("role_0");  // used again: no longer a candidate
  manager->RemoveRef("role_0");
  manager->RemoveRef("role_15");
  EXPECT_TRUE(DownloadManager::modNeedUnLoad.empty());
  for (int i = 0; i < 16; ++i) {
    EXPECT_FALSE(models[i]) << i;
    EXPECT_FALSE(copies[i]) << "pool copies go with their template " << i;
  }
  EXPECT_TRUE(DownloadManager::saveMod.empty());
  EXPECT_TRUE(DownloadManager::modRefCachedCount.empty());
  EXPECT_TRUE(pools->usePool.empty());
}

TEST_F(DownloadManagerTest, CurrentPercentCountsQueuedAndRunningLoads)
{
  EXPECT_EQ(manager->GetCurrentPercent(), 1.0F);
  DownloadManager::totalDownCount = 4;
  DownloadManager::downloadList.push_back({"queued", {}});
  DownloadManager::nowPercents["running"] = 0.5F;
  EXPECT_FLOAT_EQ(manager->GetCurrentPercent(), 0.625F);
}

// In a small package, a bundle the update stored a version of comes from the content
// server through the bundle cache; a stale stored version falls back to the packaged copy.
TEST_F(DownloadManagerTest, TheLoadChoosesTheCachedVersionOrThePackagedCopy)
{
  lumo::test::WriteFile(dir / "assets" / "Config.txt", R"({"isUseSmallPkg": true})");
  Config::ResetInstance();
  content::AssetBundleWriter online;
  online.AddAsset("Texts", content::AssetKind::Text, "online");
  const std::string onlineBytes = Bytes(online);
  Packaged("Texts", "packaged");
  Packaged("bgm_home", "packaged");
  lumo::test::LoopbackHttpServer server;
  int hits = 0;
  server.Server().Get("/1900002/Android/texts.assetpk", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content(onlineBytes, "application/octet-stream");
  });
  server.Start();
  engine.SetHttp(std::make_unique<engine::HttpClient>());
  DownloadData::SetDownServer(server.Url("/"));
  GameData::cacheVersion = 1900003;
  SaveManager::Save("texts", 1900002);
  SaveManager::Save("bgm_home", 1890000);  // 10003 behind: stale

  std::vector<std::string> texts;
  auto keepText = [&](engine::Object* got) {
    auto* asset = dynamic_cast<engine::Asset*>(got);
    texts.push_back(asset ? std::string(asset->Text()) : "none");
  };
  manager->AddDown("Texts", keepText);
  manager->AddDown("bgm_home", keepText);
  for (int i = 0; i < 500 && texts.size() < 2; ++i) {
    engine.Http().Wait(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"packaged", "online"}));
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(manager->errorList.empty());
  engine.SetHttp(nullptr);
}

TEST(CustomBundleTest, TheEleventhRecordEvictsTheLeastRecentlyRequestedUnreferencedOne)
{
  CustomBundle::UnloadAll(false);
  for (int i = 0; i < 10; ++i) {
    CustomBundle::GetCustomBundle("r" + std::to_string(i), std::nullopt)->Unload(false);
  }
  CustomBundle::GetCustomBundle("R0", std::nullopt)->Unload(false);  // requested again: now the newest
  EXPECT_EQ(CustomBundle::bundleNameList.front(), "r1");
  const auto eleventh = CustomBundle::GetCustomBundle("r10", std::nullopt);
  EXPECT_EQ(CustomBundle::sharedBundleList.size(), 10u);
  EXPECT_FALSE(CustomBundle::sharedBundleList.contains("r1"));
  EXPECT_TRUE(CustomBundle::sharedBundleList.contains("r0"));
  EXPECT_EQ(eleventh->refCount, 1);

  // Referenced records are never evicted: the list then stays above the limit.
  CustomBundle::UnloadAll(false);
  for (int i = 0; i < 12; ++i) {
    CustomBundle::GetCustomBundle("held" + std::to_string(i), std::nullopt);
  }
  EXPECT_EQ(CustomBundle::sharedBundleList.size(), 12u);
  CustomBundle::UnloadAll(false);
}

TEST(CustomBundleTest, UnloadDropsTheReferencesOnDependenciesOnce)
{
  CustomBundle::UnloadAll(false);
  auto common = CustomBundle::GetCustomBundle("common", std::nullopt);
  auto pet = CustomBundle::GetCustomBundle("Pet_A", std::vector{common});
  EXPECT_FALSE(pet->IsDependencesComplated());
  common->SetBundle(nullptr);
  EXPECT_TRUE(pet->IsDependencesComplated());
  pet->Unload(false);
  pet->Unload(false);  // the links are gone after the first
  EXPECT_EQ(common->refCount, 0);
  EXPECT_EQ(pet->refCount, -1);
  CustomBundle::UnLoadNoRef();
  EXPECT_TRUE(CustomBundle::sharedBundleList.empty());
  EXPECT_TRUE(CustomBundle::bundleNameList.empty());
}

}  // namespace
