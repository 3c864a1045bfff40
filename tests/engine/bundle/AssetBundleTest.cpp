/*
 * Builds small bundles in memory with the content writer and reads them back through the engine's
 * AssetBundle. The tests follow an asset's life: loaded by name, shared between loads, then kept
 * or released depending on how its bundle is unloaded and on who still holds it. Assets that
 * outlive their bundle stay in a store shared by all bundles until UnloadUnusedAssets sweeps it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "content_formats/AssetBundleWriter.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/EngineError.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "BundleTestSupport.h"

namespace {

// The written bytes are local, so the bundle has to keep what it needs for loads made after this
// returns.
std::shared_ptr<engine::AssetBundle> Sample()
{
  content::AssetBundleWriter writer;
  writer.AddDependency("Common");
  writer.AddAsset("Pet_A", content::AssetKind::ObjectTemplate, R"({"name": "Pet_A"})");
  writer.AddAsset("note", content::AssetKind::Text, "text");
  const auto bytes = writer.Write();
  return engine::AssetBundle::FromBytes(bytes, "pet_a");
}

struct EngineAssetBundleTest : ::testing::Test {
  // Sweeps the shared store after each test, so that assets left by one do not change the counts
  // of the next.
  void TearDown() override { engine::AssetBundle::UnloadUnusedAssets(); }
};

TEST_F(EngineAssetBundleTest, LoadsAssetsByNameIgnoringCaseAndOnce)
{
  auto bundle = Sample();
  EXPECT_EQ(bundle->Dependencies(), std::vector<std::string>{"Common"});
  auto first = bundle->LoadAsset("pet_a");
  ASSERT_NE(first, nullptr);
  // Compares pointers: a second load under another spelling must give the same object and not a
  // copy.
  EXPECT_EQ(first, bundle->LoadAsset("PET_A"));
  EXPECT_EQ(first->GetTemplate()->Name(), "Pet_A");
  EXPECT_EQ(bundle->LoadAsset("note", content::AssetKind::Texture), nullptr) << "wrong kind";
  EXPECT_EQ(bundle->LoadAsset("absent"), nullptr);
  EXPECT_THROW(bundle->LoadAsset("note")->GetManifest(), engine::EngineError);
}

TEST_F(EngineAssetBundleTest, UnloadKeepsOrDropsTheLoadedObjects)
{
  auto keep = Sample();
  std::shared_ptr<engine::Asset> held = keep->LoadAsset("note");
  // A Ref watches the object without keeping it alive, unlike the shared pointer in the line
  // above. That difference decides which of the two assets the sweep takes.
  engine::Ref<engine::Object> dropped = keep->LoadAsset("Pet_A").get();
  keep->Unload(false);
  EXPECT_FALSE(keep->IsLoaded());
  EXPECT_EQ(keep->LoadAsset("note"), nullptr) << "an unloaded bundle loads nothing";
  EXPECT_EQ(held->Text(), "text") << "loaded objects outlive a shallow unload";
  EXPECT_EQ(engine::AssetBundle::UnloadUnusedAssets(), 1) << "only the asset nobody holds";
  EXPECT_FALSE(dropped);
  EXPECT_EQ(held->Text(), "text");
  // Letting go of the last holder makes the note unused, so the next sweep takes one asset and
  // leaves none.
  held.reset();
  EXPECT_EQ(engine::AssetBundle::UnloadUnusedAssets(), 1);
  EXPECT_EQ(engine::AssetBundle::KeptAssetCount(), 0u);

  auto deep = Sample();
  std::shared_ptr<engine::Asset> note = deep->LoadAsset("note");
  engine::Ref<engine::Object> ref = note.get();
  // The shared pointer still keeps the C++ object in memory, but the asset counts as released: the
  // Ref reads as empty and using the asset throws.
  deep->Unload(true);
  EXPECT_FALSE(ref) << "a deep unload unloads the objects at once";
  EXPECT_TRUE(note->IsReleased());
  EXPECT_THROW(note->GetTemplate(), engine::EngineError);
}

TEST_F(EngineAssetBundleTest, BadBytesAreRefusedWithTheBundleName)
{
  // The hex escape ends before g, which is not a hex digit, so the text is LPAK, a byte of value
  // 1, then "garbage".
  const std::string text = "LPAK\x01garbage";
  try {
    engine::AssetBundle::FromBytes(std::as_bytes(std::span(text.data(), text.size())), "broken_one");
    FAIL() << "accepted";
  } catch (const engine::EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("broken_one"), std::string::npos) << e.what();
  }
  lumo::test::TempDir dir;
  EXPECT_THROW(engine::AssetBundle::FromFile(dir / "none", "none"), engine::EngineError);
}

}  // namespace
