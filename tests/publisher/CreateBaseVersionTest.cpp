/*
 * Presses the buttons of the publisher view and then looks at the share on disk, where a build is
 * split between a package folder and a base folder, each with a Version list of what it holds.
 * Size, name and the running package total decide the side. Later tests cover the question asked
 * before a base is replaced, and input or file faults that must stop the run without a finished
 * result.
 */
#include <gtest/gtest.h>

#include "ShareFixture.h"
#include "tools/publisher/PublishError.h"

namespace publisher::test {

namespace {

using content::UpdateData;

class CreateBaseVersionTest : public ShareFixture {};

TEST_F(CreateBaseVersionTest, SplitsTheBuildIntoPackageAndBaseFolder)
{
  // The first two sizes sit on either side of the limit: 255999 bytes goes into the package,
  // 256000 into the base folder. The icon goes into the package at 900000 bytes and theCRC into
  // the base folder at 19, so for these the name outweighs the size.
  SizedBundle("below", 255999);
  SizedBundle("exact", 256000);
  SizedBundle("big_icon_l", 900000);
  Bundle("theCRC", "small but named CRC");
  Bundle("Android", "manifest bundle");

  view_.createBaseBtn.Press();
  EXPECT_FALSE(view_.tipsPanel.active) << "a new base folder is made without asking";

  EXPECT_TRUE(Has(Package(kBase), "below"));
  EXPECT_TRUE(Has(Package(kBase), "big_icon_l"));
  EXPECT_TRUE(Has(Package(kBase), "Android"));
  EXPECT_TRUE(Has(Folder(kBase), "exact"));
  EXPECT_TRUE(Has(Folder(kBase), "theCRC"));
  EXPECT_FALSE(Has(Folder(kBase), "below"));
  EXPECT_FALSE(Has(Package(kBase), "exact"));

  const content::VersionList base = List(Folder(kBase) / "Version");
  // Together with the three package entries below, this accounts for the five bundles, so none is
  // listed twice.
  ASSERT_EQ(base.Size(), 2u);
  EXPECT_EQ(*base.Find("exact"), (UpdateData{"exact", 256000, kBase, ZerosCrc(256000)}));
  EXPECT_EQ(*base.Find("theCRC"), (UpdateData{"theCRC", 19, kBase, Crc("small but named CRC")}));

  const content::VersionList package = List(Package(kBase) / "Version");
  ASSERT_EQ(package.Size(), 3u);
  EXPECT_EQ(*package.Find("below"), (UpdateData{"below", 255999, kBase, ZerosCrc(255999)}));
  EXPECT_EQ(*package.Find("big_icon_l"), (UpdateData{"big_icon_l", 900000, kBase, ZerosCrc(900000)}));
  EXPECT_EQ(package.Find("Android")->size, 15);
  EXPECT_EQ(view_.ErrorCount(), 0);
}

TEST_F(CreateBaseVersionTest, PackageTotalIsTestedBeforeEachBundleIsAdded)
{
  // Decided in name order: the icon fills the package to one byte below 40 MiB, so the next
  // small bundle still goes in (taking the total past the limit), the one after does not, and
  // a later icon goes in anyway.
  SizedBundle("a_icon_l", NewVersionView::kPackageTotalLimit - 1);
  // One byte brings the total to exactly the limit. c_small is then refused, so equality already
  // counts as full.
  Bundle("b_small", "b");
  Bundle("c_small", "c");
  Bundle("d_icon_l", "d");

  view_.createBaseBtn.Press();

  const content::VersionList package = List(Package(kBase) / "Version");
  EXPECT_NE(package.Find("a_icon_l"), nullptr);
  EXPECT_NE(package.Find("b_small"), nullptr);
  EXPECT_NE(package.Find("d_icon_l"), nullptr);
  EXPECT_EQ(package.Find("c_small"), nullptr);
  const content::VersionList base = List(Folder(kBase) / "Version");
  ASSERT_EQ(base.Size(), 1u);
  EXPECT_EQ(base.Entries()[0].name, "c_small");
}

TEST_F(CreateBaseVersionTest, ExistingBaseAsksAndQuitRunsNothing)
{
  Bundle("first", "one");
  // Makes the base, so that the next press finds one and has to ask.
  view_.createBaseBtn.Press();
  const std::string listBefore = lumo::test::ReadFile(Package(kBase) / "Version");

  Bundle("second", "two");
  view_.createBaseBtn.Press();
  ASSERT_TRUE(view_.tipsPanel.active);
  EXPECT_EQ(view_.tipsText.text, NewVersionView::kOverwriteBaseQuestion);
  view_.tipsQuit.Press();
  EXPECT_FALSE(view_.tipsPanel.active);
  EXPECT_FALSE(view_.HasPendingConfirmation());
  view_.tipsEnsure.Press();  // a stray confirm after quitting must not run the forgotten step

  EXPECT_FALSE(Has(Package(kBase), "second"));
  EXPECT_EQ(lumo::test::ReadFile(Package(kBase) / "Version"), listBefore);

  // Quitting drops only that one request: a new press can still be confirmed, and then the base is
  // replaced.
  view_.createBaseBtn.Press();
  view_.tipsEnsure.Press();
  EXPECT_TRUE(Has(Package(kBase), "second"));
  EXPECT_NE(List(Package(kBase) / "Version").Find("second"), nullptr);
}

TEST_F(CreateBaseVersionTest, BadInputThrowsBeforeAnythingIsWritten)
{
  struct Case {
    const char* what;
    std::string base;
    bool makeBuild;
    const char* message;
  };
  const Case cases[] = {
      {"missing build folder", "1.9.0", false, "build folder"},
      {"two-part version", "1.9", true, "not a version a.b.c"},
      {"letters in version", "1.x.0", true, "not a version a.b.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own share and view, so the build folder exists only where the case makes
    // it.
    lumo::test::TempDir share;
    if (c.makeBuild) {
      lumo::test::WriteFile(share.Path() / "Android" / "a.assetpk", "a");
    }
    NewVersionView view;
    view.pathInput.text = share.Path().string();
    view.baseInput.text = c.base;
    try {
      view.createBaseBtn.Press();
      ADD_FAILURE() << "no error";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(share.Path() / "1900000"));
  }
}

TEST_F(CreateBaseVersionTest, MissingManifestStopsWithTheFileSystemError)
{
  Bundle("a", "a");
  std::filesystem::remove(Build() / "a.assetpk.manifest");
  EXPECT_THROW(view_.createBaseBtn.Press(), PublishError);
  EXPECT_FALSE(std::filesystem::exists(Package(kBase) / "Version"));
  // The iterator throws if the folder is missing, so the package folder must exist here and be
  // empty: no copied bundle may remain without a Version list.
  for (const auto& file : std::filesystem::directory_iterator(Package(kBase))) {
    ADD_FAILURE() << "left behind: " << file.path();
  }
}

}  // namespace

}  // namespace publisher::test
