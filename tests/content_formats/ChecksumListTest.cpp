/*
 * Checks the text list that maps bundle names to unsigned 32-bit checksums. Names are cut to their
 * stem when parsed, put or looked up, so "pet_a.assetpk" and "pet_a.assetpk.manifest" mean the
 * same entry. Lines that do not have two fields are skipped, while a two-field line with a bad
 * name or number is an error that gives its line.
 */
#include "content_formats/ChecksumList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"

namespace content {
namespace {

using test::CatchFormatError;

TEST(ChecksumListTest, ReadsTwoFieldLinesByStemAndIgnoresTheRest)
{
  const ChecksumList list = ChecksumList::Parse(
      "ManifestFileVersion: 0\r\n"
      "pet_a.assetpk,123\r\n"
      "\n"
      "three,fields,here\n"
      "no fields\n"
      "icon_l.assetpk.manifest,4294967295");
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Find("pet_a"), 123u);
  EXPECT_EQ(list.Find("pet_a.assetpk.manifest"), 123u);  // looked up by stem too
  EXPECT_EQ(list.Find("icon_l"), 4294967295u);
  EXPECT_EQ(list.Find("three"), std::nullopt);
  EXPECT_EQ(list.Find("pet_b"), std::nullopt);
}

TEST(ChecksumListTest, WritesStemLinesThatReadBack)
{
  ChecksumList list;
  list.Put("role_b.assetpk", 7);
  list.Put("audio", 0);
  list.Put("role_b", 8);  // replaces
  // audio was put second but is written first, and its checksum 0 is a value like others, not a
  // sign of absence.
  EXPECT_EQ(list.ToString(), "audio,0\nrole_b,8\n");
  EXPECT_EQ(ChecksumList::Parse(list.ToString()).Entries(), list.Entries());
  EXPECT_TRUE(ChecksumList::Parse("").Entries().empty());
}

TEST(ChecksumListTest, BadEntriesNameTheLine)
{
  struct Case {
    const char* text;
    const char* location;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a.assetpk,1\nb,2\na.manifest,3", "line 3", "listed twice"},
      {"x\na,", "line 2", "not a decimal"},
      {"a,-1", "line 1", "not a decimal"},
      {"a,4294967296", "line 1", "not a decimal"},
      {"a, 1", "line 1", "not a decimal"},
      {"b,1\n.assetpk,1", "line 2", "empty bundle name"},
      {",1", "line 1", "empty bundle name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FormatError error = CatchFormatError([&] { ChecksumList::Parse(c.text); });
    EXPECT_EQ(error.Subject(), "checksum list");
    EXPECT_EQ(error.Location(), c.location);
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace content
