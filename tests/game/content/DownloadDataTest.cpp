#include "game/content/DownloadData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "game/content/VersionData.h"
#include "game/net/ReplyError.h"
#include "game/startup/VersionManager.h"
#include "support/GameFixture.h"

namespace {

struct DownloadDataTest : ::testing::Test, lumo::test::GameFixture {
  DownloadDataTest() { DownloadData::DownServer = "http://127.0.0.1:9/content/"; }
  ~DownloadDataTest() override { DownloadData::DownServer.clear(); }
  std::string Packaged() const { return engine::Services::GetFolders().PackagedAssets().string(); }
};

TEST_F(DownloadDataTest, PathsFollowTheContentServerLayout)
{
  const std::string server = DownloadData::DownServer;
  EXPECT_EQ(DownloadData::GetDownPath("Pet_Sample", true, "1900002"),
            server + "1900002/Android/pet_sample.assetpk");
  EXPECT_EQ(DownloadData::GetDownPath("Pet_Sample", false, ""), Packaged() + "/Android/pet_sample.assetpk");
  EXPECT_EQ(DownloadData::GetXmlPath("language_zh-cn", false), Packaged() + "/XML/language_zh-cn.xml");
  EXPECT_EQ(DownloadData::GetXmlPath("item", true), server + "XML/item.xml");
  EXPECT_EQ(DownloadData::GetVersionLogPath(1900000), server + "1900000/Android/Version");
  EXPECT_EQ(DownloadData::GetUpdateLogPath(1900003), server + "1900003/Android/Update");
  // Unlike GetDownPath, the bundle path of the update keeps the name's case.
  EXPECT_EQ(VersionManager::GetPath("Pet_Sample", 1900002), server + "1900002/Android/Pet_Sample.assetpk");
  EXPECT_EQ(DownloadData::PlatformName(DownloadData::PlatformType::IOS), "IOS");
  EXPECT_EQ(DownloadData::PlatformName(), "Android");
}

TEST_F(DownloadDataTest, ContentServerCredentialsNeverReachTheLog)
{
  DownloadData::SetDownServer("http://publisher:s3cr3t-pass@127.0.0.1:9/assets");
  EXPECT_EQ(DownloadData::DownServer, "http://publisher:s3cr3t-pass@127.0.0.1:9/assets/");
  base::Log::Info("fetching " + DownloadData::GetUpdateLogPath(1900001));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().find("s3cr3t-pass"), std::string::npos) << log.Lines().back();
  EXPECT_NE(log.Lines().back().find("1900001/Android/Update"), std::string::npos);

  DownloadData::DownServer.clear();
  DownloadData::ApplySettings(engine::Services::Settings());  // no such setting: stays empty
  EXPECT_TRUE(DownloadData::DownServer.empty());
  engine::Services::MutableSettings().Override(DownloadData::kDownServerSetting, "http://127.0.0.1:9/c");
  DownloadData::ApplySettings(engine::Services::Settings());
  EXPECT_EQ(DownloadData::DownServer, "http://127.0.0.1:9/c/");
}

TEST(VersionDataTest, ReadsTheReplyAndTheTableIdAsNumberOrText)
{
  const VersionData number = VersionData::Parse(
      R"({"version":"1.9.3","url":"http://127.0.0.1/c/","table_version_id":12,"server_stop_desc":"soon",
          "server_announe_is_can_close":1,"notice":"n","pay":"p","login":"l","server_is_stop":0})");
  EXPECT_EQ(number.version, "1.9.3");
  EXPECT_EQ(number.table_version_id, "12");
  EXPECT_EQ(number.server_stop_desc, "soon");
  EXPECT_EQ(number.server_announe_is_can_close, 1);
  EXPECT_EQ(VersionData::Parse(R"({"version":"1.9.3","url":"u","table_version_id":"v12"})").table_version_id,
            "v12");
}

TEST(VersionDataTest, RepliesThatCannotBeActedOnAreRefused)
{
  const std::vector<std::string> bad = {
      "",
      "not json",
      "[]",
      R"({"errCode":3,"errMsg":"nothing published"})",
      R"({"version":"1.9.3","table_version_id":"1"})",
      R"({"url":"u","table_version_id":"1"})",
      R"({"version":"1.9.3","url":"u"})",
      R"({"version":"1.9","url":"u","table_version_id":"1"})",
      R"({"version":193,"url":"u","table_version_id":"1"})",
      R"({"version":"1.9.3","url":"u","table_version_id":1.5})",
      R"({"version":"1.9.3","url":"u","table_version_id":[1]})",
  };
  for (const std::string& body : bad) {
    EXPECT_THROW(VersionData::Parse(body), ReplyError) << body;
  }
}

}  // namespace
