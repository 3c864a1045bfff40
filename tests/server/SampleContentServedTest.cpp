// The sample content, published by the packer's sample command, served by the back end: the
// version service announces it and the content server hands out the files the client asks for.
#include <filesystem>

#include "server/ServerFixture.h"
#include "tools/packer/SampleContent.h"
#include "tools/packer/PackFiles.h"

namespace lumo::test {
namespace {

class SampleContentServedTest : public ServerFixture {};

TEST_P(SampleContentServedTest, VersionServiceAnnouncesTheSampleAndItsFilesAreServed)
{
  const auto published = packer::SampleContent::Publish(SourceDir() / "data", ContentDir());
  Start();

  const auto reply = Post("/NextVersion.php", {{"type", "0"}, {"version", "1.9.0"}});
  EXPECT_EQ(reply["errCode"], 0) << reply.dump();
  EXPECT_EQ(reply["version"], published.version);
  EXPECT_EQ(reply["table_version_id"], published.tableId);
  const std::string url = reply["url"];
  ASSERT_EQ(url, Backend().BaseUrl() + "/content/");

  // The paths the client builds from the reply's url: the table archive with its doubled slash,
  // and the package version's lists.
  const std::string prefix = "/content/";
  const auto archive = Get(prefix + "/XML/" + published.tableId + ".zip");
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->status, 200);
  EXPECT_EQ(archive->body, ReadFile(published.tables.archive));
  for (const char* list : {"1900000/Android/Version", "1900000/Android/Package/Version"}) {
    const auto got = Get(prefix + list);
    ASSERT_TRUE(got) << list;
    EXPECT_EQ(got->status, 200) << list;
    EXPECT_EQ(got->body, ReadFile(ContentDir() / list)) << list;
  }
}

LUMO_ON_EVERY_STORE(SampleContentServedTest);

}  // namespace
}  // namespace lumo::test
