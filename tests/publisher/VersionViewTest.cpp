/*
 * Checks the screen that keeps the history of a platform folder. GetNowInfo loads what was
 * recorded, GetNewInfo scans the folder and keeps the files that differ from it, and saving
 * appends to the history, writes the platform list and shows the screen again. The order matters,
 * as a scan is measured against the state loaded or saved last.
 */
#include "tools/publisher/VersionView.h"

#include <gtest/gtest.h>

#include "content_formats/VersionList.h"
#include "support/TestSupport.h"
#include "tools/publisher/HistoryFile.h"
#include "tools/publisher/Md5Digest.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

class VersionViewTest : public ::testing::Test {
protected:
  VersionViewTest()
  {
    view_.SearchPath = share_.Path();
    // Records carry the leading part of this number: 1900003 is saved as version 19.
    view_.installedVersion = 1900003;
    // Each entry is a bundle name without extension and its CRC. The line without a comma is there
    // to show that other text in the file does no harm.
    lumo::test::WriteFile(Folder() / "CRC", "pet,11\nIcon_l,22\nother line\nbig,33\n");
    lumo::test::WriteFile(Folder() / "pet.assetpk", "pet");
    lumo::test::WriteFile(Folder() / "pet.assetpk.manifest", "pet manifest");
    lumo::test::WriteFile(Folder() / "items.xml", "<table/>");
    lumo::test::WriteFile(Folder() / "Xml.zip", "skipped: holds Xml");
    // 205824 is 201 times 1024, exactly the smallest size that gets into the platform list. Icon_l
    // is larger still but is left out for being an icon.
    Sized("big.assetpk", 205824);
    Sized("Icon_l.assetpk", 300000);
  }

  std::filesystem::path Folder() const { return share_.Path() / "Android"; }
  void Sized(const std::string& name, std::uintmax_t size) const
  {
    lumo::test::WriteFile(Folder() / name, "");
    std::filesystem::resize_file(Folder() / name, size);
  }

  lumo::test::TempDir share_;
  VersionView view_;
};

TEST_F(VersionViewTest, FirstSaveRecordsEverythingAndASecondScanFindsNothing)
{
  view_.GetNowInfo(0);
  EXPECT_FALSE(view_.Add.active);
  EXPECT_TRUE(view_.NowHash().Empty());
  view_.GetNewInfo();
  ASSERT_TRUE(view_.Add.active);
  // The five are the three bundles, one manifest and the table; the CRC file and Xml.zip are not
  // counted.
  EXPECT_EQ(view_.NewHash().Size(), 5u) << view_.newText.text;
  EXPECT_EQ(view_.NewHash().Find("pet.assetpk")->type, DataType::Add);
  EXPECT_EQ(view_.NewHash().Find("pet.assetpk")->version, 19);
  EXPECT_NE(view_.Info.text.find("<color=green>最新版本 文件总数:5"), std::string::npos) << view_.Info.text;

  view_.Add.Press();

  // Tables stay out of the history and the platform list.
  const std::vector<std::string> lines = HistoryFile::SplitLines(lumo::test::ReadFile(Folder() / "Android"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]) << "the first save's new files are all its files";
  EXPECT_EQ(lines[0].find("items.xml"), std::string::npos);
  // After the digest come the size of 3 bytes, version 19 and the CRC 11 taken from the checksum
  // list.
  EXPECT_NE(lines[0].find("pet.assetpk," + Md5Digest::OfFile(Folder() / "pet.assetpk") + ",3,19,11"),
            std::string::npos);
  EXPECT_NE(lines[0].find("pet.assetpk.manifest,"), std::string::npos);

  // Only files of at least 205824 bytes that are not icons, sizes in KiB.
  EXPECT_EQ(lumo::test::ReadFile(Folder() / "Version"), "big.assetpk,201,19,33");

  // Save shows the screen again from the history it wrote.
  EXPECT_FALSE(view_.Add.active);
  // The three bundles and the manifest; the table is missing because the history does not hold it.
  EXPECT_EQ(view_.NowHash().Size(), 4u);
  view_.GetNewInfo();
  // The table file is never recorded, so it shows up as new on every scan.
  EXPECT_EQ(view_.NewHash().Size(), 1u);
  EXPECT_NE(view_.NewHash().Find("items.xml"), nullptr);
}

TEST_F(VersionViewTest, ChangedFileIsMarkedAndAppendedAsTwoLines)
{
  view_.GetNowInfo(0);
  view_.GetNewInfo();
  view_.Save();
  // The table would turn up as new in every scan, so it is removed to leave the changed bundle as
  // the only find.
  std::filesystem::remove(Folder() / "items.xml");
  lumo::test::WriteFile(Folder() / "pet.assetpk", "pet, changed");

  view_.GetNewInfo();
  ASSERT_EQ(view_.NewHash().Size(), 1u);
  EXPECT_EQ(view_.NewHash().Find("pet.assetpk")->type, DataType::Correct);
  view_.Save();

  const std::vector<std::string> lines = HistoryFile::SplitLines(lumo::test::ReadFile(Folder() / "Android"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(HistoryFile::ParseLine(lines[2], 3).size(), 1u);
  EXPECT_EQ(HistoryFile::ParseLine(lines[3], 4).size(), 4u);
  // "pet, changed" is 12 bytes, so the record in view is the later one.
  EXPECT_EQ(view_.NowHash().Find("pet.assetpk")->size, 12);
  view_.GetNewInfo();
  EXPECT_EQ(view_.newText.text, VersionView::kNothingNew);
}

TEST_F(VersionViewTest, ChecksumListProblemsStopTheSaveBeforeWriting)
{
  // The first list has no entry for Icon_l, the second gives pet two different values. Either way
  // a bundle has no certain CRC.
  const char* lists[] = {"pet,11\nbig,33\n", "pet,11\npet,12\nIcon_l,22\nbig,33\n"};
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    lumo::test::WriteFile(Folder() / "CRC", list);
    view_.GetNowInfo(0);
    view_.GetNewInfo();
    EXPECT_THROW(view_.Add.Press(), PublishError);
    // Both files must be absent, as a history without its matching list would record a save that
    // was not completed. It also leaves the folder clean for the second list.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Android"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Version"));
  }
}

}  // namespace

}  // namespace publisher
