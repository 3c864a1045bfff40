// A published version that makes the start fail is rolled back: the sample content with a
// version 1.9.1 published on top of it, whose changed template bundle the start does not
// survive (modelled here by ending the client like a crash once its version step has run on
// 1.9.1, before the login panel: no template of an update is built before the login panel in
// this client, so the crash is the test's). After two such starts the next one goes back to 1.9.0,
// says so in the log and the analytics, reaches the login panel on the previous content and
// does not take 1.9.1 again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EndToEndWorld.h"
#include "base/LogCapture.h"
#include "content_formats/AssetBundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/io/PreferenceStore.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/startup/ContentRollback.h"
#include "game/startup/VersionManager.h"
#include "support/TestSupport.h"
#include "tools/publisher/NewVersionView.h"

namespace {

namespace fs = std::filesystem;
using lumo::test::EndToEndWorld;

// The sample content copied, with 1.9.1 published over it: the pet model's bundle rebuilt
// with a template the client cannot build.
void PublishBrokenVersion(const fs::path& content)
{
  base::LogCapture quiet;
  fs::copy(EndToEndWorld::SampleContent(), content, fs::copy_options::recursive);
  content::AssetBundleWriter writer;
  writer.AddAsset("Pet_Sample", content::AssetKind::ObjectTemplate, R"({"name": "Pet_Sample", "children": 7})");
  const auto bytes = writer.Write();
  lumo::test::WriteFile(content / "Android" / "pet_sample.assetpk",
                        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  publisher::NewVersionView view;
  view.pathInput.text = content.string();
  view.baseInput.text = "1.9.0";
  view.newInput.text = "1.9.1";
  view.CreateNewVersion();
  ASSERT_EQ(view.ErrorCount(), 0);
  ASSERT_TRUE(fs::exists(content / "1900001" / "Android" / "pet_sample.assetpk"));
}

class VersionOkCounter : public engine::Component {
public:
  void OnVersionOk(const EventArgs&) { ++count; }
  int count = 0;
};

// Runs the client just started through its version step, and no further.
::testing::AssertionResult ThroughTheVersionStep(EndToEndWorld& world)
{
  auto* counter = engine::GameObject::Create("VersionOkCounter")->AddComponent<VersionOkCounter>();
  VersionManager::instance()->AddEvent(VersionManager::EVENT_VERSIONOK,
                                       eventHandler::Bind(counter, &VersionOkCounter::OnVersionOk));
  if (!world.RunUntil([&] { return counter->count > 0; })) {
    return ::testing::AssertionFailure() << "the version step did not end";
  }
  if (EndToEndWorld::Shown("LoginPanel")) {
    return ::testing::AssertionFailure() << "the login panel is up already";
  }
  return ::testing::AssertionSuccess();
}

TEST(RollbackEndToEndTest, TwoFailedStartsOnANewVersionGoBackToThePreviousContent)
{
  lumo::test::TempDir share;
  PublishBrokenVersion(share / "content");
  EndToEndWorld world([&](server::ServerConfig& config) { config.contentDir = share / "content"; });

  // The start that updates to 1.9.1 and the one after both end before the login panel.
  world.StartClient();
  ASSERT_TRUE(ThroughTheVersionStep(world)) << "the update";
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.1");
  EXPECT_EQ(SaveManager::LoadString(ContentRollback::kPendingKey), "1.9.1");
  EXPECT_EQ(SaveManager::LoadInt("pet_sample"), 1900001);
  world.CrashAndRestartClient();
  ASSERT_TRUE(ThroughTheVersionStep(world));
  EXPECT_EQ(GameData::version, "1.9.1") << "the second start still runs on 1.9.1";
  EXPECT_FALSE(world.Log().Contains("back to 1.9.0"));
  const std::size_t asks = world.Proxy().RequestsTo("/NextVersion.php").size();

  // The third start goes back to 1.9.0 and gets to the login panel with it.
  world.CrashAndRestartClient();
  ASSERT_TRUE(world.RunUntilPanel("LoginPanel"))
      << "panels " << ::testing::PrintToString(EndToEndWorld::ShownPanels());
  EXPECT_EQ(GameData::version, "1.9.0");
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.0");
  EXPECT_FALSE(SaveManager::ContainInt("pet_sample")) << "the bundle key as it was before the update";
  EXPECT_GT(world.Proxy().RequestsTo("/NextVersion.php").size(), asks) << "the server was asked, and refused";
  EXPECT_TRUE(world.Log().Contains("did not reach the login panel in 2 starts in a row: back to 1.9.0"));
  EXPECT_TRUE(world.Log().Contains("which this device rolled back"));
  EXPECT_FALSE(SaveManager::ContainString(ContentRollback::kPendingKey)) << "the previous content works";
  world.FinishClient();
  const std::string analytics = lumo::test::ReadFile(world.ClientData() / "analytics.jsonl");
  EXPECT_NE(analytics.find(ContentRollback::kEvent), std::string::npos);
  EXPECT_NE(analytics.find("1.9.1"), std::string::npos);

  // Later starts within the day keep the previous content.
  world.RestartClient();
  ASSERT_TRUE(world.RunUntilPanel("LoginPanel"));
  EXPECT_EQ(GameData::version, "1.9.0");
}

}  // namespace
