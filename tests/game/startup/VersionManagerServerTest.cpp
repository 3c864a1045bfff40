// The start-up from a fresh data folder through the version step, against the back end
// started in-process: base URL, version request, the update to the published version, the
// manifest load, EVENT_VERSIONOK.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "VersionManagerTestSupport.h"
#include "engine/bundle/BundleCache.h"
#include "game/content/DownloadData.h"
#include "game/core/GameControl.h"
#include "game/core/GameData.h"
#include "game/core/SaveManager.h"
#include "game/net/NetData.h"
#include "game/startup/Logo.h"
#include "game/startup/VersionManager.h"
#include "game/support/TestBackEnd.h"
#include "server/Server.h"
#include "server/ServerLog.h"

namespace {

using lumo::test::BundleBytes;
using lumo::test::PublishFolder;

// The constructor prepares the configuration and the content folder but starts nothing, so a test
// can publish its bundles first and then call StartServer with the content already on disk.
struct VersionManagerServerTest : ::testing::Test, lumo::test::GameFixture {
  VersionManagerServerTest()
  {
    // This switch is static, so the destructor turns it back on for whatever test runs next.
    server::ServerLog::SetStandardError(false);
    config = lumo::test::TestBackEndConfig(dir.Path());
    std::filesystem::create_directories(config.contentDir);
  }
  ~VersionManagerServerTest() override
  {
    // The server goes first, while its log is still kept off standard error and the content folder
    // still exists.
    backEnd.reset();
    server::ServerLog::SetStandardError(true);
    // DownServer is static and would otherwise carry this server's address into the next test of
    // the process.
    DownloadData::DownServer.clear();
  }

  void StartServer()
  {
    backEnd = std::make_unique<server::Server>(config);
    backEnd->Start();
  }

  server::ServerConfig config;
  std::unique_ptr<server::Server> backEnd;
};

// Folder 1900002 belongs to version 1.9.2. Room arrives in 1900001 and pet_sample changes in
// 1900002, so the result is right only if both Update lists were applied.
TEST_F(VersionManagerServerTest, FreshDataFolderUpdatesToThePublishedVersion)
{
  const std::string pet = BundleBytes("pet_sample", "the 1.9.0 pet");
  const std::string newPet = BundleBytes("pet_sample", "the 1.9.2 pet, changed");
  const std::string room = BundleBytes("room", "the 1.9.1 room");
  PublishFolder(config.contentDir, 1900000, {{"pet_sample", pet}}, "Version");
  PublishFolder(config.contentDir, 1900001, {{"room", room}}, "Update");
  PublishFolder(config.contentDir, 1900002, {{"pet_sample", newPet}}, "Update");
  // A full list is a run of name, size, version and 0 on one line. A bundle keeps the number of
  // the folder that last changed it, so room stays at 1900001 in the next list too.
  lumo::test::WriteFile(config.contentDir / "1900001" / "Android" / "Version",
                        "pet_sample," + std::to_string(pet.size()) + ",1900000,0,room," +
                            std::to_string(room.size()) + ",1900001,0");
  lumo::test::WriteFile(config.contentDir / "1900002" / "Android" / "Version",
                        "pet_sample," + std::to_string(newPet.size()) + ",1900002,0,room," +
                            std::to_string(room.size()) + ",1900001,0");
  lumo::test::WriteFile(config.contentDir / "XML" / "Version", "42\n");
  StartServer();

  lumo::test::ClientUnderTest client(*this, backEnd->BaseUrl());
  // The client gets the key the server is configured with, which also gives the log check below a
  // real value to look for.
  engine::Services::MutableSettings().Override("meta.QuorSdkKey", *config.sdkKey);
  client.Start();
  ASSERT_TRUE(client.RunToVersionOk());

  EXPECT_EQ(NetData::basicUrl, backEnd->BaseUrl());
  EXPECT_EQ(DownloadData::DownServer, backEnd->BaseUrl() + "/content/");
  EXPECT_EQ(NetData::table_version_id, "42");
  EXPECT_EQ(SaveManager::LoadString("type"), "1.9.2");
  EXPECT_EQ(GameData::version, "1.9.2");
  EXPECT_EQ(SaveManager::LoadInt("room"), 1900001);
  EXPECT_EQ(SaveManager::LoadInt("pet_sample"), 1900002);
  const engine::BundleCache cache = engine::BundleCache::Default();
  EXPECT_TRUE(cache.IsCached(VersionManager::GetPath("pet_sample", 1900002), 1900002));
  EXPECT_TRUE(cache.IsCached(VersionManager::GetPath("room", 1900001), 1900001));
  // The replaced pet must not be fetched on the way to its newest version.
  EXPECT_FALSE(cache.IsCached(VersionManager::GetPath("pet_sample", 1900000), 1900000));
  EXPECT_FALSE(log.Contains(*config.sdkKey));
  EXPECT_TRUE(client.RunUntil([] { return Logo::manifestLoadOK; }, 300)) << "the manifest load was started";
}

}  // namespace
