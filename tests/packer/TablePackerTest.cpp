/*
 * Exercises the packing of a folder of XML tables into one zip named after a version id. The
 * fixture writes a valid source folder; tests then spoil, remove or replace tables before packing,
 * or read the finished archive back with the content format readers. A faulty table must stop the
 * pack with an error that points at the trouble, before the output folder exists, while gaps in
 * the texts only add warnings to the result.
 */
#include "tools/packer/TablePacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_formats/TableArchive.h"
#include "content_formats/XmlTableReader.h"
#include "support/TestSupport.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;
using lumo::test::WriteFile;

std::string Doc(const std::string& rows)
{
  return "<?xml version=\"1.0\"?>\n<root>\n" + rows + "</root>\n";
}

// The smallest folder the packer accepts: every typed table and two languages.
class TablePackerTest : public ::testing::Test {
protected:
  // Also called from inside tests to restore the sources after one was broken or removed. It
  // rewrites its own files and deletes nothing, so a table put under another name stays in the
  // folder.
  void SetUp() override
  {
    Put("constantTemplate", Doc("<constantTemplate id=\"10\" value=\"1001,1\"/>\n"));
    Put("iphonex", Doc(""));
    Put("RechargeTemplate", Doc("<RechargeTemplate id=\"1\" ProductID=\"6001\"/>\n"));
    // The two negative ids point at rows of the language tables below, and both languages hold
    // both ids, so this folder packs without a warning.
    Put("itemTemplate", Doc("<itemTemplate id=\"1001\" type=\"1\" name_i18n=\"-1\" icon=\"bun\" "
                            "description_i18n=\"-2\" itemshow=\"1\" price=\"3\"/>\n"));
    Put("PostcardTemplate", Doc("<PostcardTemplate id=\"1\" mappic=\"m\" pic2=\"s\" picpoint2=\"-3,4\"/>\n"));
    Put("pointTemplate", Doc("<pointTemplate id=\"200000\" x=\"1.5\" y=\"-2\" address=\"Home\"/>\n"));
    Put("Dialog", Doc("<Dialog id=\"1\" dialog=\"a@b\" expressIcon=\"f@g\"/>\n"));
    Put("language_en-ww", Doc("<language id=\"-1\" name=\"Bun\"/>\n<language id=\"-2\" name=\"Soft\"/>\n"));
    Put("language_zh-cn", Doc("<language id=\"-1\" name=\"包子\"/>\n<language id=\"-2\" name=\"软\"/>\n"));
    WriteFile(src_ / "README.md", "not a table");
  }

  void Put(const std::string& entry, const std::string& text) { WriteFile(src_ / (entry + ".xml"), text); }

  // Gives the message of the error that packing raised, or an empty text if it went through, in
  // which case a search for a fragment fails the test. Inside the fixture this name hides the
  // exception class, hence packer::PackError in the handler and in the tests.
  std::string PackError() const
  {
    try {
      TablePacker::Pack(src_, "t1", out_);
    } catch (const packer::PackError& e) {
      return e.what();
    }
    return "";
  }

  // Must stay ahead of the two paths, as members are initialised in the order they are declared
  // and both are built from it.
  TempDir dir_;
  std::filesystem::path src_ = dir_ / "src";
  std::filesystem::path out_ = dir_ / "out";
};

TEST_F(TablePackerTest, ArchiveReadsBackWithEveryDocumentOnceAndTheVersionFileHoldsTheId)
{
  const auto result = TablePacker::Pack(src_, "2026-12.a_1", out_);
  EXPECT_EQ(result.archive, out_ / "2026-12.a_1.zip");
  EXPECT_EQ(ReadFile(out_ / "Version"), "2026-12.a_1") << "the whole text, no line break";
  EXPECT_TRUE(result.warnings.empty());

  const auto entries = content::TableArchive::Read(PackFiles::ReadBytes(result.archive));
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    names.push_back(entry.name);
    EXPECT_EQ(entry.content, ReadFile(src_ / (entry.name + ".xml"))) << entry.name << " is stored verbatim";
  }
  // Languages first, then the client's table order; README.md is not a table.
  const std::vector<std::string> expected = {"language_en-ww",   "language_zh-cn",   "constantTemplate",
                                             "iphonex",          "RechargeTemplate", "itemTemplate",
                                             "PostcardTemplate", "pointTemplate",    "Dialog"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(result.entries, expected);
  // Index 5 is itemTemplate in the order just checked: two languages, constantTemplate, iphonex
  // and RechargeTemplate come before it.
  const auto items = content::XmlTableReader::Read("itemTemplate", entries[5].content);
  EXPECT_EQ(items.FindValue(1001, "price"), "3");
}

// Each part must occur somewhere in the one message; their order does not matter.
struct BadTable {
  const char* entry;
  const char* rows;
  std::vector<const char*> messageParts;
};

TEST_F(TablePackerTest, BadTableNamesFileAndLineAndWritesNothing)
{
  // Keep the items case last: SetUp has no items.xml to write over it, so the stray file would
  // still be there for a case after it.
  const std::vector<BadTable> cases = {
      {"itemTemplate", "<itemTemplate id=\"1\" type=\"1\"\n", {"itemTemplate.xml", "line ", "malformed XML"}},
      {"Dialog",
       "<Dialog id=\"1\" dialog=\"a\" expressIcon=\"f\"/>\n<Dialog id=\"1\" dialog=\"b\" "
       "expressIcon=\"g\"/>\n",
       {"Dialog.xml", "line 4", "twice"}},
      {"pointTemplate",
       "<pointTemplate id=\"x1\" x=\"1\" y=\"2\" address=\"A\"/>\n",
       {"pointTemplate.xml", "line 3"}},
      {"itemTemplate",
       "<itemTemplate id=\"1\" type=\"1\" name_i18n=\"-1\" icon=\"a\" description_i18n=\"-2\" itemshow=\"1\" "
       "price=\"3\"/>\n<itemTemplate id=\"2\" type=\"1\" name_i18n=\"-1\" icon=\"a\" description_i18n=\"-2\" "
       "itemshow=\"1\"/>\n",
       {"itemTemplate.xml", "line 4", "row 2", "price"}},
      {"itemTemplate",
       "<itemTemplate id=\"1\" type=\"food\" name_i18n=\"-1\" icon=\"a\" description_i18n=\"-2\" "
       "itemshow=\"1\" "
       "price=\"3\"/>\n",
       {"line 3", "type", "decimal integer"}},
      {"PostcardTemplate",
       "<PostcardTemplate id=\"7\" mappic=\"m\" pic3=\"s\"/>\n",
       {"line 3", "pic3", "picpoint3"}},
      {"PostcardTemplate",
       "<PostcardTemplate id=\"7\" mappic=\"m\" pic1=\"s\" picpoint1=\"3;4\"/>\n",
       {"picpoint1", "x,y"}},
      {"pointTemplate", "<pointTemplate id=\"200000\" x=\"east\" y=\"2\" address=\"A\"/>\n", {"line 3", "x"}},
      {"Dialog",
       "<Dialog id=\"1\" dialog=\"a@b@c\" expressIcon=\"f@g\"/>\n",
       {"line 3", "3 dialog lines", "2 faces"}},
      {"RechargeTemplate", "<RechargeTemplate id=\"1\" ProductID=\"gold.pack\"/>\n", {"line 3", "ProductID"}},
      {"constantTemplate", "<constantTemplate id=\"10\"/>\n", {"line 3", "value"}},
      {"language_zh-cn", "<language id=\"-1\" text=\"x\"/>\n", {"language_zh-cn.xml", "line 3", "name"}},
      {"items", "<items id=\"1\"/>\n", {"items.xml", "not a table name"}},
  };
  for (const auto& c : cases) {
    SetUp();  // fresh, valid sources
    Put(c.entry, Doc(c.rows));
    const std::string message = PackError();
    for (const char* part : c.messageParts) {
      EXPECT_NE(message.find(part), std::string::npos) << c.entry << ": \"" << message << "\" lacks " << part;
    }
    EXPECT_FALSE(std::filesystem::exists(out_)) << c.entry << ": nothing may be written";
  }
}

TEST_F(TablePackerTest, EveryTypedTableAndOneLanguageMustBeThere)
{
  // A table with no rows is accepted, as the fixture shows with this one, but its file must exist.
  std::filesystem::remove(src_ / "iphonex.xml");
  EXPECT_NE(PackError().find("iphonex"), std::string::npos);

  // Brings iphonex back, so that the missing languages are the only fault left.
  SetUp();
  std::filesystem::remove(src_ / "language_en-ww.xml");
  std::filesystem::remove(src_ / "language_zh-cn.xml");
  EXPECT_NE(PackError().find("no language table"), std::string::npos);
}

TEST_F(TablePackerTest, IdsThatCannotNameAFileAreRefused)
{
  for (const char* id : {"", ".", "..", "a/b", "a b", "t\n1", "x%2e"}) {
    EXPECT_THROW(TablePacker::CheckId(id), packer::PackError) << id;
  }
  // 64 characters is the longest id that passes.
  EXPECT_THROW(TablePacker::CheckId(std::string(65, 'a')), packer::PackError);
  EXPECT_NO_THROW(TablePacker::CheckId(std::string(64, 'a')));
  // Pack itself checks the id. Joined to the output folder, this one would land beside it as
  // up.zip.
  EXPECT_THROW(TablePacker::Pack(src_, "../up", out_), packer::PackError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "up.zip"));
}

TEST_F(TablePackerTest, TextGapsAreWarnedButPacked)
{
  Put("language_zh-cn", Doc("<language id=\"-1\" name=\"包子\"/>\n"));
  Put("itemTemplate", Doc("<itemTemplate id=\"1001\" type=\"1\" name_i18n=\"-1\" icon=\"bun\" "
                          "description_i18n=\"-9\" itemshow=\"1\" price=\"3\"/>\n"));
  const auto result = TablePacker::Pack(src_, "t1", out_);
  // Both fragments have to stand in the same warning; finding them in two different ones does not
  // count.
  const auto mentions = [&](const std::string& a, const std::string& b) {
    for (const auto& w : result.warnings) {
      if (w.find(a) != std::string::npos && w.find(b) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(mentions("language_zh-cn.xml", "-2")) << "-2 is only in English";
  EXPECT_FALSE(mentions("language_en-ww.xml", "id -2"));
  EXPECT_TRUE(mentions("item 1001", "-9")) << "an item text in no language";
  EXPECT_TRUE(std::filesystem::exists(result.archive));
}

}  // namespace
}  // namespace packer
