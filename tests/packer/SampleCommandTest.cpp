// The sample command: the real data/ packed and published into one content folder, as
// lumo-server serves it and make play runs against it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content_formats/TableArchive.h"
#include "content_formats/VersionList.h"
#include "support/TestSupport.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/SampleContent.h"

namespace packer {
namespace {

using lumo::test::ReadFile;
using lumo::test::SourceDir;
using lumo::test::TempDir;
using lumo::test::WriteFile;

TEST(SampleCommandTest, PublishesTablesBaseVersionAndPackagedAssets)
{
  TempDir dir;
  const auto out = dir / "content";
  const auto result = SampleContent::Publish(SourceDir() / "data", out);

  EXPECT_EQ(result.version, "1.9.0") << "the package's own version";
  EXPECT_EQ(result.versionNumber, 1900000);
  EXPECT_EQ(result.versionFolder, out / "1900000" / "Android");

  // The table id the version service announces, and the archive the client fetches with it.
  EXPECT_EQ(ReadFile(out / "XML" / "Version"), result.tableId);
  const auto archive = PackFiles::ReadBytes(out / "XML" / (result.tableId + ".zip"));
  const auto entries = content::TableArchive::Read(archive);
  EXPECT_EQ(entries.size(), 10u);

  // The base version: every built bundle is listed exactly once, in the base folder's list (to
  // download) or the package list (shipped), each with the base version number, and its file
  // lies where the list says.
  const auto base = content::VersionList::Parse(ReadFile(out / "1900000/Android/Version"));
  const auto package = content::VersionList::Parse(ReadFile(out / "1900000/Android/Package/Version"));
  std::set<std::string> listed;
  for (const auto* list : {&base, &package}) {
    for (const auto& entry : list->Entries()) {
      EXPECT_TRUE(listed.insert(entry.name).second) << entry.name << " listed twice";
      EXPECT_EQ(entry.version, 1900000) << entry.name;
      const auto folder = list == &base ? out / "1900000/Android" : out / "1900000/Android/Package";
      const auto file = folder / (entry.name + ".assetpk");
      EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(entry.size)) << entry.name;
    }
  }
  std::set<std::string> built;
  for (const auto& bundle : result.bundles.bundles) {
    built.insert(bundle.fileName.substr(0, bundle.fileName.size() - BundlePacker::kSuffix.size()));
  }
  EXPECT_EQ(listed, built);
  EXPECT_TRUE(built.count("android")) << "the manifest bundle is published too";

  // The client's packaged assets beside it.
  EXPECT_EQ(result.packagedFolder, out / "packaged");
  EXPECT_EQ(ReadFile(out / "packaged/settings.json"), ReadFile(SourceDir() / "data/settings.json"));
  EXPECT_TRUE(std::filesystem::exists(out / "packaged/XML/language_en-ww.xml"));
  EXPECT_TRUE(std::filesystem::exists(out / "packaged/Android/android.assetpk"));
}

TEST(SampleCommandTest, TableIdFollowsTheTableTextsOnly)
{
  TempDir dir;
  WriteFile(dir / "a.xml", "<r/>");
  WriteFile(dir / "b.xml", "<r/>");
  const std::string id = SampleContent::TableIdOf(dir.Path());
  EXPECT_TRUE(id.starts_with("sample-")) << id;
  EXPECT_NO_THROW(TablePacker::CheckId(id));
  EXPECT_EQ(SampleContent::TableIdOf(dir.Path()), id) << "the same tables, the same id";

  WriteFile(dir / "notes.txt", "not a table");
  EXPECT_EQ(SampleContent::TableIdOf(dir.Path()), id) << "only table documents count";

  WriteFile(dir / "b.xml", "<r> </r>");
  const std::string changed = SampleContent::TableIdOf(dir.Path());
  EXPECT_NE(changed, id) << "a changed table must be fetched again";

  // Moving text from one file to the next is a change too.
  WriteFile(dir / "a.xml", "<r/><r>");
  WriteFile(dir / "b.xml", " </r>");
  EXPECT_NE(SampleContent::TableIdOf(dir.Path()), changed);
}

TEST(SampleCommandTest, RefusesBadInputBeforeWritingAnything)
{
  struct Case {
    const char* what;
    SampleOptions options;
    bool oldFile;  // the output folder already holds a file
  };
  const Case cases[] = {
      {"an old publication", {}, true},
      {"two-part version", {"1.9", ""}, false},
      {"version not spelled canonically", {"1.09.0", ""}, false},
      {"table id that is no file name", {"", "../x"}, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto out = dir / "content";
    if (c.oldFile) {
      WriteFile(out / "1800000" / "Android" / "Version", "");
    }
    EXPECT_THROW(SampleContent::Publish(SourceDir() / "data", out, c.options), PackError) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out / "XML")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out / "Android")) << c.what;
  }
}

TEST(SampleCommandTest, PackageVersionIsReadFromTheSettings)
{
  TempDir dir;
  WriteFile(dir / "settings.json", R"({"app.versionName": "2.1.7"})");
  EXPECT_EQ(SampleContent::PackageVersion(dir.Path()), "2.1.7");
  WriteFile(dir / "settings.json", R"({"app.versionName": 2})");
  EXPECT_THROW(SampleContent::PackageVersion(dir.Path()), PackError);
  WriteFile(dir / "settings.json", "[");
  EXPECT_THROW(SampleContent::PackageVersion(dir.Path()), PackError);
}

}  // namespace
}  // namespace packer
