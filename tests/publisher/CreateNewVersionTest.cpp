/*
 * Drives the publishing screen through the making of a new version on top of an already published
 * base, against a temporary share on disk. The fixture lays out base 1.9.0 before each test; a
 * test then changes the build folder or the published files, presses the button and confirms, and
 * reads back the lists and copied bundles. Two kinds of failure are told apart: bad input or a bad
 * list throws PublishError, while a published file that has gone missing is reported in the log
 * and counted.
 */
#include <gtest/gtest.h>

#include "ShareFixture.h"
#include "tools/publisher/PublishError.h"

namespace publisher::test {

namespace {

using content::UpdateData;

// A published base: "pkg_a" and "pkg_b" ship in the package, "base_big" in the base folder.
class CreateNewVersionTest : public ShareFixture {
protected:
  CreateNewVersionTest()
  {
    // The bundles have to be in the build folder before the base is created, since the press on
    // the last line publishes what is there at that moment. The short ones go into the package,
    // and the 300000 zero bytes of base_big make it large enough for the base folder.
    Bundle("pkg_a", "package a");
    Bundle("pkg_b", "package b");
    SizedBundle("base_big", 300000);
    view_.createBaseBtn.Press();
  }

  // Presses the new-version button and confirms, as the operator does.
  void PublishNew()
  {
    view_.newVersionBtn.Press();
    // A failed ASSERT returns from this helper only, so the test body would still go on to its own
    // checks.
    ASSERT_TRUE(view_.tipsPanel.active);
    view_.tipsEnsure.Press();
  }

  // Gives the paths of all regular files below the folder, relative and with forward slashes, so
  // that they compare equal on every platform. Directory iteration has no fixed order, hence the
  // sort. A folder that does not exist makes the iterator throw.
  std::vector<std::string> FilesOf(const std::filesystem::path& folder) const
  {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
      if (file.is_regular_file()) {
        names.push_back(std::filesystem::relative(file.path(), folder).generic_string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CreateNewVersionTest, AsksWithBothVersionsAndThePlatform)
{
  view_.newVersionBtn.Press();
  EXPECT_TRUE(view_.tipsPanel.active);
  EXPECT_EQ(view_.tipsText.text, " 基础版本： 1.9.0\n最新版本：1.9.1\n平台：Android");
  view_.tipsQuit.Press();
  EXPECT_FALSE(std::filesystem::exists(Folder(kNew))) << "a quit confirmation runs nothing";
}

TEST_F(CreateNewVersionTest, IdenticalBuildCopiesNothingAndWritesAnEmptyUpdate)
{
  PublishNew();

  // No bundle and no manifest is among the files, only the three lists, and without a signing key
  // there are no .sig files either.
  EXPECT_EQ(FilesOf(Folder(kNew)), (std::vector<std::string>{"Package/Version", "Update", "Version"}));
  // The Update file must exist although it has no entries: an empty file is a valid list, as the
  // parse on the next line shows.
  EXPECT_EQ(lumo::test::ReadFile(Folder(kNew) / "Update"), "");
  EXPECT_TRUE(List(Folder(kNew) / "Update").Empty());
  // Unchanged package-only bundles are not part of the new version; the rest point at the base.
  const content::VersionList version = List(Folder(kNew) / "Version");
  ASSERT_EQ(version.Size(), 1u);
  EXPECT_EQ(version.Entries()[0], (UpdateData{"base_big", 300000, kBase, ZerosCrc(300000)}));
  // No package bundle changed, so the package list of the new version has the same bytes as that
  // of the base.
  EXPECT_EQ(lumo::test::ReadFile(Package(kNew) / "Version"), lumo::test::ReadFile(Package(kBase) / "Version"));
  EXPECT_EQ(view_.ErrorCount(), 0);
}

TEST_F(CreateNewVersionTest, ChangedPackageBundleIsCopiedAndListed)
{
  Bundle("pkg_a", "package a, changed");
  PublishNew();

  EXPECT_TRUE(Has(Folder(kNew), "pkg_a"));
  EXPECT_FALSE(Has(Folder(kNew), "pkg_b"));
  const content::VersionList update = List(Folder(kNew) / "Update");
  ASSERT_EQ(update.Size(), 1u);
  // The size is the byte count of the new content: "package a, changed" is 18 bytes. The version
  // is the one whose folder now holds the file, 1900001.
  EXPECT_EQ(update.Entries()[0], (UpdateData{"pkg_a", 18, kNew, Crc("package a, changed")}));
  const content::VersionList version = List(Folder(kNew) / "Version");
  EXPECT_EQ(*version.Find("pkg_a"), (UpdateData{"pkg_a", 18, kNew, Crc("package a, changed")}));
  EXPECT_EQ(version.Find("pkg_b"), nullptr);
  EXPECT_EQ(*version.Find("base_big"), (UpdateData{"base_big", 300000, kBase, ZerosCrc(300000)}));
}

TEST_F(CreateNewVersionTest, ChangedBaseBundleAndNewBundleAreCopied)
{
  // Only the bundle is rewritten here; its manifest is still the one from the fixture, and both
  // get copied. Shrinking from 300000 to 23 bytes does not drop it from the update: a changed
  // bundle is listed whatever its size.
  lumo::test::WriteFile(Build() / "base_big.assetpk", "now small and different");
  Bundle("fresh", "a bundle the base never had");
  PublishNew();

  const content::VersionList update = List(Folder(kNew) / "Update");
  ASSERT_EQ(update.Size(), 2u);
  EXPECT_EQ(update.Find("base_big")->version, kNew);
  EXPECT_EQ(update.Find("fresh")->version, kNew);
  // Correct marks a name the base had with other content, Add a name it did not have.
  EXPECT_EQ(view_.UpdateHashDic().Find("base_big")->type, DataType::Correct);
  EXPECT_EQ(view_.UpdateHashDic().Find("fresh")->type, DataType::Add);
  EXPECT_TRUE(Has(Folder(kNew), "base_big"));
  EXPECT_TRUE(Has(Folder(kNew), "fresh"));
}

TEST_F(CreateNewVersionTest, LaterVersionPointsAtTheFolderThatHoldsEachFile)
{
  Bundle("pkg_a", "changed in 1.9.1");
  PublishNew();

  // 1.9.2 builds on 1.9.1: pkg_a is unchanged there and stays pointed at 1.9.1's folder.
  NewVersionView next;
  // A second screen on the same share takes 1.9.1 as its base. Calling CreateNewVersion directly
  // runs the work without the confirmation panel.
  Fill(next, "1.9.1", "1.9.2");
  next.CreateNewVersion();
  const content::VersionList version = List(Folder(1900002) / "Version");
  // An entry keeps the version it was last copied in: pkg_a stays at 1900001 and base_big at
  // 1900000, so nothing is copied into 1900002 and its Update is empty.
  EXPECT_EQ(version.Find("pkg_a")->version, kNew);
  EXPECT_EQ(version.Find("base_big")->version, kBase);
  EXPECT_TRUE(List(Folder(1900002) / "Update").Empty());
}

TEST_F(CreateNewVersionTest, MissingPublishedFileStopsWithoutWritingLists)
{
  // The base's list and the build folder still have base_big, only the published copy is gone. An
  // entry pointing at 1900000 would then lead clients to a file that is not there.
  std::filesystem::remove(Folder(kBase) / "base_big.assetpk");
  PublishNew();

  EXPECT_GT(view_.ErrorCount(), 0);
  EXPECT_TRUE(log_.Contains("旧版本资源不存在！请检查资源完整性！"));
  EXPECT_TRUE(log_.Contains("base_big.assetpk"));
  EXPECT_FALSE(std::filesystem::exists(Folder(kNew) / "Version"));
  EXPECT_FALSE(std::filesystem::exists(Folder(kNew) / "Update"));
}

TEST_F(CreateNewVersionTest, BaseThatWasNeverPublishedStopsBeforeAnythingIsWritten)
{
  // Without the base's list every bundle would count as new, and the version would be offered
  // to every client of the base.
  std::filesystem::remove(Folder(kBase) / "Version");
  // The check has to hold on both ways in, the button that asks first and the direct call. A
  // refusal leaves the share as it was, so the second round starts from the same state.
  for (const bool throughTheButton : {true, false}) {
    SCOPED_TRACE(throughTheButton ? "newVersionBtn" : "CreateNewVersion");
    try {
      if (throughTheButton) {
        view_.newVersionBtn.Press();
      } else {
        view_.CreateNewVersion();
      }
      ADD_FAILURE() << "accepted";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find("never published"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(view_.tipsPanel.active) << "refused before asking";
    EXPECT_FALSE(std::filesystem::exists(Folder(kNew)));
  }
}

TEST_F(CreateNewVersionTest, ListNamesThatLeaveTheShareAreRefused)
{
  // The names cover a step to the parent, a subfolder, the parent itself, a drive prefix and a
  // backslash. The last two are plain characters on some systems but part of a path on Windows, so
  // they are refused everywhere.
  for (const std::string name : {"../escape", "sub/inner", "..", "c:evil", "back\\slash"}) {
    SCOPED_TRACE(name);
    // A list line is name, size, version and CRC. The other three fields are well formed, so the
    // name alone causes the refusal.
    lumo::test::WriteFile(Folder(kBase) / "Version", name + ",10,1900000,0");
    try {
      view_.CreateNewVersion();
      ADD_FAILURE() << "accepted";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find("refused"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Folder(kNew))) << "refused before anything is made";
  }
}

TEST_F(CreateNewVersionTest, BadInputThrowsBeforeAsking)
{
  struct Case {
    const char* base;
    const char* next;
    const char* message;
  };
  // "1.9" lacks its third part, an equal version counts as not later, and an empty base text is
  // refused like a malformed one.
  const Case cases[] = {
      {"1.9.0", "1.9", "new version text"},
      {"1.9.0", "1.9.0", "must be later"},
      {"1.9.1", "1.9.0", "must be later"},
      {"", "1.9.1", "base version text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " -> " + c.next);
    // Fill sets every input again, so no case depends on what the one before left on the screen.
    Fill(view_, c.base, c.next);
    try {
      view_.newVersionBtn.Press();
      ADD_FAILURE() << "no error";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(view_.tipsPanel.active);
  }
}

TEST_F(CreateNewVersionTest, MalformedListIsAClearError)
{
  // Three fields where a list line needs four. The message must contain the name of the list so
  // that the operator can find the file.
  lumo::test::WriteFile(Folder(kBase) / "Version", "a,10,1900000");
  try {
    view_.CreateNewVersion();
    ADD_FAILURE() << "accepted";
  } catch (const PublishError& error) {
    EXPECT_NE(std::string(error.what()).find("Version"), std::string::npos) << error.what();
  }
}

}  // namespace

}  // namespace publisher::test
