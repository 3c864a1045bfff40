// The base-URL service, the version service and the content server, through HTTP.
#include <string>

#include "server/ServerFixture.h"

namespace lumo::test {
namespace {

class ContentServicesTest : public ServerFixture {};

TEST_P(ContentServicesTest, BaseUrlServiceNamesThisServer)
{
  Start();
  const auto result = Get("/lumo/GetBaseUrl.php?ForceLoginServerEnum=2&platEnum=1&MyRunTime=2&versionCode=0");
  ASSERT_TRUE(result);
  const auto reply = nlohmann::json::parse(result->body);
  EXPECT_EQ(reply["url"], nlohmann::json::array({Backend().BaseUrl()}));
}

TEST_P(ContentServicesTest, VersionServiceRefusesWhileNothingIsPublished)
{
  Start();
  auto reply = Post("/NextVersion.php", {{"type", "0"}, {"version", "1.9.0"}});
  EXPECT_EQ(reply["errCode"], Code(server::ErrorCode::kNothingPublished));
  EXPECT_FALSE(reply["errMsg"].get<std::string>().empty());

  // A version without its table id is not a publication either.
  WriteFile(ContentDir() / "1900000" / "Android" / "Version", "");
  reply = Post("/NextVersion.php", {{"type", "0"}});
  EXPECT_EQ(reply["errCode"], Code(server::ErrorCode::kNothingPublished));
}

TEST_P(ContentServicesTest, VersionServiceAnswersTheNewestReadablePublication)
{
  Publish(1900000, "11");
  Publish(1900003, "12");
  // Newer folders still being written: one without a list, one with a broken list, one
  // spelt in a way the client never asks for, and one for another platform.
  std::filesystem::create_directories(ContentDir() / "1900009" / "Android");
  WriteFile(ContentDir() / "1900010" / "Android" / "Version", "pet,12");
  WriteFile(ContentDir() / "01900011" / "Android" / "Version", "");
  WriteFile(ContentDir() / "1900012" / "IOS" / "Version", "");
  Start();

  const auto reply = Post("/NextVersion.php", {{"type", "0"}, {"version", "1.9.0"}, {"packageName", "x"}});
  EXPECT_EQ(reply["errCode"], 0);
  EXPECT_EQ(reply["version"], "1.9.3");
  EXPECT_EQ(reply["table_version_id"], "12");
  EXPECT_EQ(reply["url"], Backend().BaseUrl() + "/content/");
  for (const char* member :
       {"login", "notice", "pay", "server_is_stop", "server_stop_desc", "server_announe_is_can_close"}) {
    EXPECT_TRUE(reply.contains(member)) << member;
  }
}

TEST_P(ContentServicesTest, ContentFilesAreServedWithRunsOfSlashesFolded)
{
  Publish(1900000, "12");
  std::string archive(300 * 1024, '\0');
  for (std::size_t i = 0; i < archive.size(); ++i) {
    archive[i] = static_cast<char>(i * 31 % 251);
  }
  WriteFile(ContentDir() / "XML" / "12.zip", archive);
  Start();

  // The client appends "/XML/..." to a base that ends with a slash.
  auto result = Get("/content//XML/Version");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "12\n");
  result = Get("/content//XML//12.zip");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, archive);
  result = Get("/content/1900000/Android/Version");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "pet,100,1900000,0");
}

TEST_P(ContentServicesTest, OnlyFilesInsideTheContentFolderAreServed)
{
  WriteFile(ContentDir() / ".hidden", "no");
  WriteFile(Folder() / "outside.txt", "secret");
  Start();
  for (const char* path : {"/content/missing.zip", "/content/", "/content/.hidden", "/content/../outside.txt",
                           "/content/XML/%2e%2e/%2e%2e/outside.txt", "/content/XML"}) {
    const auto result = Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_EQ(result->body.find("secret"), std::string::npos) << path;
  }
}

TEST_P(ContentServicesTest, LinksAreServedOnlyWhenTheirRealPathIsInside)
{
  WriteFile(Folder() / "data" / "hashes.txt", "password hashes");
  WriteFile(ContentDir() / "XML" / "12.zip", "archive");
  std::filesystem::create_directory_symlink(Folder() / "data", ContentDir() / "data");
  std::filesystem::create_symlink(Folder() / "data" / "hashes.txt", ContentDir() / "db.zip");
  std::filesystem::create_symlink(ContentDir() / "XML" / "12.zip", ContentDir() / "latest.zip");
  Start();
  for (const char* path : {"/content/data/hashes.txt", "/content/data/lumo.sqlite", "/content/db.zip"}) {
    const auto result = Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_EQ(result->body.find("password"), std::string::npos) << path;
  }
  const auto inside = Get("/content/latest.zip");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->status, 200);
  EXPECT_EQ(inside->body, "archive");
}

// What a resumed download relies on: the part it asks for comes only while the file is the
// one it began with; a file replaced since (as the publishing tool replaces files) comes whole.
TEST_P(ContentServicesTest, IfRangeAnswersThePartOnlyWhileTheValidatorStillHolds)
{
  const std::filesystem::path file = ContentDir() / "1900001" / "Android" / "pet.assetpk";
  WriteFile(file, "0123456789");
  // A second old: its date is a strong validator too.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
  Start();
  httplib::Client client("127.0.0.1", Backend().Port());
  const std::string path = "/content/1900001/Android/pet.assetpk";
  const auto first = client.Get(path);
  ASSERT_TRUE(first);
  const std::string etag = first->get_header_value("ETag");
  const std::string date = first->get_header_value("Last-Modified");
  ASSERT_TRUE(etag.starts_with("\"") && etag.ends_with("\"")) << etag;
  EXPECT_TRUE(date.ends_with(" GMT")) << date;

  const auto ask = [&](const std::string& ifRange) {
    return client.Get(path, {{"Range", "bytes=6-"}, {"If-Range", ifRange}});
  };
  struct Case {
    std::string ifRange;
    int status;
    const char* body;
  };
  for (const Case& c : {Case{etag, 206, "6789"}, Case{date, 206, "6789"}, Case{"W/" + etag, 200, "0123456789"},
                        Case{"\"other\"", 200, "0123456789"}, Case{"Mon, 01 Jan 2001 00:00:00 GMT", 200, "0123456789"}}) {
    const auto reply = ask(c.ifRange);
    ASSERT_TRUE(reply) << c.ifRange;
    EXPECT_EQ(reply->status, c.status) << c.ifRange;
    EXPECT_EQ(reply->body, c.body) << c.ifRange;
  }

  // Replaced by a file of the same size: the old validators no longer hold.
  const std::filesystem::path next = file.string() + ".next";
  WriteFile(next, "abcdefghij");
  // Its time is put ahead, so that the request is surely within its second of change.
  std::filesystem::last_write_time(next, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(30));
  std::filesystem::rename(next, file);
  for (const std::string& stale : {etag, date}) {
    const auto reply = ask(stale);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << stale;
    EXPECT_EQ(reply->body, "abcdefghij") << stale;
  }
  const auto fresh = client.Get(path);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->get_header_value("ETag"), etag);
  // Changed within the second: its date cannot tell two versions apart, so only the tag resumes.
  const auto byDate = ask(fresh->get_header_value("Last-Modified"));
  ASSERT_TRUE(byDate);
  EXPECT_EQ(byDate->status, 200);
  const auto byTag = ask(fresh->get_header_value("ETag"));
  ASSERT_TRUE(byTag);
  EXPECT_EQ(byTag->status, 206);
  EXPECT_EQ(byTag->body, "ghij");
}

TEST_P(ContentServicesTest, UnknownPagesAreRefusedWithAReply)
{
  Start();
  const auto reply = Post("/NoSuchPage.php", {});
  EXPECT_EQ(reply["errCode"], Code(server::ErrorCode::kUnknownPage));
  EXPECT_FALSE(reply["errMsg"].get<std::string>().empty());
}

LUMO_ON_EVERY_STORE(ContentServicesTest);

}  // namespace
}  // namespace lumo::test
