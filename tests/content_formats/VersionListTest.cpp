/*
 * Checks the comma-separated list of bundles, in which each entry is four fields: name, size,
 * version and CRC. Entries keep their order and a name occurs once, a rule that Parse and Put both
 * keep by replacing in place. The tests cover reading, writing the same text back, edits, and
 * errors that give the list's label, the entry and the field.
 */
#include "content_formats/VersionList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FormatTestSupport.h"

namespace content {
namespace {

using test::CatchFormatError;

// The comma between entries is the same as between fields, so only counting in fours tells where
// "second" begins.
constexpr const char* kTwoEntries = "first,2048,1900002,0,second,512,1900000,0";

TEST(VersionListTest, ReadsEntriesInFileOrder)
{
  const VersionList list = VersionList::Parse(kTwoEntries);
  EXPECT_EQ(list.Entries(),
            (std::vector<UpdateData>{{"first", 2048, 1900002, 0}, {"second", 512, 1900000, 0}}));
  ASSERT_NE(list.Find("second"), nullptr);
  EXPECT_EQ(list.Find("second")->size, 512);
  EXPECT_EQ(list.Find("Second"), nullptr);  // list names are exact
}

TEST(VersionListTest, WritesTheSameTextBack)
{
  EXPECT_EQ(VersionList::Parse(kTwoEntries).ToString(), kTwoEntries);

  VersionList one;
  // The largest signed 32-bit size and the largest unsigned 32-bit CRC; one more of either is
  // refused when parsing.
  one.Put({"pet_a", 2147483647, 1900003, 4294967295u});
  const std::string text = one.ToString();
  EXPECT_EQ(text, "pet_a,2147483647,1900003,4294967295");
  // Three commas for four fields: nothing is written after the last one.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 3);
  EXPECT_EQ(VersionList::Parse(text).Entries(), one.Entries());
}

TEST(VersionListTest, EmptyTextIsTheEmptyList)
{
  EXPECT_TRUE(UpdateList::Parse("").Empty());
  EXPECT_EQ(PackageList().ToString(), "");
}

TEST(VersionListTest, ALaterEntryOfANameReplacesTheEarlierInPlace)
{
  VersionList list = VersionList::Parse("a,1,1900000,0,b,2,1900000,0,a,3,1900001,9");
  // The later values of a land in its first position, ahead of b, instead of at the end.
  EXPECT_EQ(list.Entries(), (std::vector<UpdateData>{{"a", 3, 1900001, 9}, {"b", 2, 1900000, 0}}));

  list.Put({"c", 4, 1900002, 0});
  EXPECT_TRUE(list.Remove("a"));
  EXPECT_FALSE(list.Remove("a"));
  list.Put({"b", 5, 1900003, 0});
  EXPECT_EQ(list.ToString(), "b,5,1900003,0,c,4,1900002,0");
  // Removing a moved b and c forward, so a lookup by name must follow the entries to their new
  // positions.
  EXPECT_EQ(list.Find("c")->size, 4);
}

TEST(VersionListTest, BadListsNameTheListTheEntryAndTheField)
{
  struct Case {
    const char* text;
    const char* location;
    const char* reason;
  };
  // The field count is checked for the whole text, so a count that does not divide by four has no
  // entry to name and an empty location. In the row with two lines, "3\r\nb" is a single field,
  // which makes 7 rather than 8. A line break is only dropped at the very end: before the first
  // name, or followed by a comma, it stays part of the text.
  const std::vector<Case> cases = {
      {"a,1,2", "", "3 fields"},
      {"a,1,2,3,", "", "5 fields"},                    // a separator after the last field
      {"a,x,2,3", "entry 1, size", "not a decimal signed"},
      {"a,1,2,3,b,1,1.5,3", "entry 2, version", "not a decimal signed"},
      {"a,1,2,-3", "entry 1, CRC", "not a decimal unsigned"},
      {"a,2147483648,2,3", "entry 1, size", "not a decimal"},
      {"a,1,2,4294967296", "entry 1, CRC", "not a decimal"},
      {"a, 1,2,3", "entry 1, size", "not a decimal"},
      {"a,,2,3", "entry 1, size", "not a decimal"},
      {",1,2,3", "entry 1, name", "empty bundle name"},
      {"a,1,2,3,b\nc,1,2,3", "entry 2, name", "line break"},
      {"a,1,2,3\r\nb,1,2,3\r\n", "", "7 fields"},  // one entry a line is not the format
      {"\na,1,2,3", "entry 1, name", "line break"},
      {"a,1,2,3\n,", "", "5 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FormatError error = CatchFormatError([&] { VersionList::Parse(c.text, "Update list of 1900002"); });
    EXPECT_EQ(error.Subject(), "Update list of 1900002");
    EXPECT_EQ(error.Location(), c.location);
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

TEST(VersionListTest, ALineEndAfterTheListAsATextEditorWritesItIsAccepted)
{
  const std::vector<UpdateData> one = {{"a", 1, 1900002, 3}};
  struct Case {
    const char* text;
    std::vector<UpdateData> entries;
  };
  // The byte-order mark is a separate literal because a hex escape takes in as many hex digits as
  // follow, and the "a" would be read as one. A text of line ends alone is the empty list.
  const std::vector<Case> cases = {{"a,1,1900002,3\n", one},
                                   {"a,1,1900002,3\r\n", one},
                                   {"a,1,1900002,3\r\n\r\n", one},
                                   {"\xEF\xBB\xBF" "a,1,1900002,3\r\n", one},  // with the editor's byte-order mark
                                   {"\n", {}},
                                   {"\r\n", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const VersionList list = VersionList::Parse(c.text, "Update list of 1900002");
    EXPECT_EQ(list.Entries(), c.entries);
  }
}

TEST(VersionListTest, RefusesNamesTheTextCannotCarry)
{
  VersionList list;
  for (const char* name : {"", "a,b", "a\n"}) {
    // A comma would split the name into two fields, and Parse refuses an empty name or one with a
    // line break, so Put must stop all three.
    CatchFormatError([&] { list.Put({name, 1, 1, 0}); });
  }
  // A refused Put leaves nothing behind in the list.
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace content
