// The start-up from a fresh data folder against the whole back end, through the client's own
// process object: base URL, version answer, the published version kept, the bundle manifest
// and the version-ok event, once. (The gate to the login scene: LoginEndToEndTest.)
#include <gtest/gtest.h>

#include <string>

#include "EndToEndWorld.h"
#include "SecretScan.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/content/DownloadData.h"
#include "game/core/GameData.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/core/SaveManager.h"
#include "game/net/NetData.h"
#include "game/startup/VersionManager.h"
#include "support/TestSupport.h"

namespace {

using lumo::test::EndToEndWorld;

class VersionOkCounter : public engine::Component {
public:
  void OnVersionOk(const EventArgs& /*objs*/) { ++count; }
  int count = 0;
};

std::string TrimmedFile(const std::filesystem::path& file)
{
  std::string text = lumo::test::ReadFile(file);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

TEST(VersionStepEndToEndTest, FreshDataFolderReachesVersionOkWithThePublishedSample)
{
  EndToEndWorld world;
  world.StartClient();
  auto* counter = engine::GameObject::Create("VersionOkCounter")->AddComponent<VersionOkCounter>();
  VersionManager::instance()->AddEvent(VersionManager::EVENT_VERSIONOK,
                                       eventHandler::Bind(counter, &VersionOkCounter::OnVersionOk));

  // The logo panel is up from the base-URL request on, whichever frame created it.
  ASSERT_TRUE(world.RunUntil([&] { return !world.Proxy().RequestsTo("/NextVersion.php").empty(); }))
      << "the version request";
  ASSERT_NE(LogoPanel::instance(), nullptr);
  EXPECT_TRUE(LogoPanel::instance()->IsShow()) << "the logo and its progress show during the version step";

  ASSERT_TRUE(world.RunUntil([&] { return counter->count > 0 && Logo::manifestLoadOK; }))
      << "version ok " << counter->count << ", manifest " << Logo::manifestLoadOK;

  // The base-URL answer points the client at the server it asked (here: through the proxy).
  EXPECT_EQ(NetData::basicUrl, world.Proxy().BaseUrl());
  EXPECT_EQ(DownloadData::DownServer, world.Proxy().BaseUrl() + "/content/");
  const auto versionAsks = world.Proxy().RequestsTo("/NextVersion.php");
  ASSERT_FALSE(versionAsks.empty());
  EXPECT_EQ(versionAsks.front().method, "POST");
  // The published sample is the package's own version: nothing to update, its table id taken.
  EXPECT_EQ(GameData::version, "1.9.0");
  EXPECT_EQ(NetData::table_version_id, TrimmedFile(EndToEndWorld::SampleContent() / "XML" / "Version"));
  EXPECT_EQ(counter->count, 1) << "the version step ends once";
  world.RunFrames(90);
  EXPECT_EQ(counter->count, 1);

  world.FinishClient();
  lumo::test::SecretScan scan;
  scan.Add("SDK key", world.SdkKey());
  const auto findings = scan.ScanFolder(world.ClientData());
  EXPECT_TRUE(findings.empty()) << lumo::test::SecretScan::Describe(findings);
  EXPECT_TRUE(std::filesystem::exists(world.ClientData() / "client.log"));
}

}  // namespace
