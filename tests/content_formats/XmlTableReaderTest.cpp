/*
 * Pins down how XML text becomes a DataTable: each element with the table's name is a row, its
 * first attribute is the integer key and the others are columns. Small helpers flatten a table
 * into names, keys or text so that whole results can be compared. Two routes are exercised:
 * ReadFast, which returns nothing for documents it does not take, and ExpatTableReader, which
 * serves as the reference. Read has to give the same outcome as expat whichever route a document
 * suits. Further tests cover string sharing through a StringPool, input larger than one feed, and
 * the table, line and reason carried by a FormatError.
 */
#include "content_formats/XmlTableReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "content_formats/ExpatTableReader.h"

namespace content {
namespace {

using test::CatchFormatError;

std::vector<std::string> ColumnNames(const DataRow& row)
{
  std::vector<std::string> names;
  for (const DataRow::Column& column : row.Columns()) {
    // Copies the characters into a std::string, so the result does not depend on the table's own
    // storage.
    names.emplace_back(column.name);
  }
  return names;
}

// Keeps the order in which Rows() yields its entries, so tests can check document order as well as
// the set of keys.
std::vector<std::int32_t> Keys(const DataTable& table)
{
  std::vector<std::int32_t> keys;
  for (const auto& [key, row] : table.Rows()) {
    keys.push_back(key);
  }
  return keys;
}

TEST(XmlTableReaderTest, FirstAttributeIsTheKeyAndTheRestAreColumnsInOrder)
{
  const DataTable table = XmlTableReader::Read(
      "itemTemplate", R"(<root><itemTemplate id="1001" type="2" price="30" name_i18n="a &amp; b"/></root>)");
  const DataRow* row = table.Find(1001);
  ASSERT_NE(row, nullptr);
  // The entity in the value is decoded before it is stored, while column names keep the order of
  // the attributes in the element.
  EXPECT_EQ(ColumnNames(*row), (std::vector<std::string>{"type", "price", "name_i18n"}));
  EXPECT_EQ(table.FindValue(1001, "price"), "30");
  EXPECT_EQ(table.FindValue(1001, "name_i18n"), "a & b");
  EXPECT_EQ(table.FindValue(1001, "id"), std::nullopt);  // the key is not a column
  EXPECT_EQ(table.FindValue(1002, "price"), std::nullopt);
  EXPECT_EQ(table.Find(1002), nullptr);
}

TEST(XmlTableReaderTest, RowsAreElementsOfTheTableNameAnywhereInDocumentOrder)
{
  // The key attribute's name does not matter; other elements and text are ignored.
  const DataTable table = XmlTableReader::Read("Dialog", R"(<?xml version="1.0" encoding="UTF-8"?>
<doc>
  <Dialog n="30" dialog="c"/>
  <group note="ignored">
    text is ignored
    <Dialog key="-10" dialog="a"><Dialog k="20" dialog="nested"/></Dialog>
  </group>
  <dialog id="99" dialog="other case, other element"/>
  <Dialog id="7"/>
</doc>)");
  // The order follows the start tags, not the key values: the outer row -10 comes before the row
  // 20 nested in it. Key 99 is absent because element names are matched with their case.
  EXPECT_EQ(Keys(table), (std::vector<std::int32_t>{30, -10, 20, 7}));
  EXPECT_EQ(table.FindValue(-10, "dialog"), "a");
  EXPECT_EQ(table.FindValue(20, "dialog"), "nested");
  // An element with nothing but its key is still a row, with zero columns, rather than being
  // dropped.
  EXPECT_EQ(table.Find(7)->Size(), 0u);
  EXPECT_EQ(table.Name(), "Dialog");
}

TEST(XmlTableReaderTest, EqualNamesAndValuesAreStoredOnceAcrossTables)
{
  auto pool = std::make_shared<StringPool>();
  const DataTable items = XmlTableReader::Read(
      "itemTemplate",
      R"(<r><itemTemplate id="1" icon="box" type="2"/><itemTemplate id="2" icon="box" type="3"/></r>)", pool);
  const DataTable cards =
      XmlTableReader::Read("PostcardTemplate", R"(<r><PostcardTemplate id="5" pic1="box"/></r>)", pool);
  // The data() addresses are compared, not the characters: equal text would pass even if it were
  // stored twice, equal addresses prove that one stored string is shared.
  EXPECT_EQ(items.Find(1)->Columns()[0].name.data(), items.Find(2)->Columns()[0].name.data());
  EXPECT_EQ(items.FindValue(1, "icon")->data(), items.FindValue(2, "icon")->data());
  EXPECT_EQ(items.FindValue(1, "icon")->data(), cards.FindValue(5, "pic1")->data());
  // Neither the key attribute's name nor the key's text is pooled: "id", "1" and "5" are missing
  // from the count, and "2" is there only as a value of type.
  EXPECT_EQ(pool->Size(), 6u);  // icon, box, type, 2, 3, pic1
}

TEST(XmlTableReaderTest, TableKeepsItsStringsAliveAfterThePoolIsDropped)
{
  std::optional<DataTable> copy;
  {
    auto pool = std::make_shared<StringPool>();
    const DataTable table =
        XmlTableReader::Read("language", R"(<t><language id="-1201" name="Hello\nWorld"/></t>)", pool);
    // The copy must share ownership of the strings. Both the pool handle and the table it was
    // copied from are gone when the block ends, so a copy holding bare views would dangle in the
    // check below.
    copy = table;
  }
  // The raw literal holds a backslash followed by an n, and the reader leaves those two characters
  // alone: XML gives them no special meaning.
  EXPECT_EQ(copy->FindValue(-1201, "name"), "Hello\\nWorld");
}

TEST(XmlTableReaderTest, DocumentsLargerThanOneFeedAreReadWhole)
{
  std::string xml = "<r>\n";
  constexpr int kRows = 40000;  // about 1.6 MB, more than one 1 MiB feed to expat
  for (int i = 0; i < kRows; ++i) {
    xml += "<pointTemplate id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i * 3) +
           "\" address=\"road\"/>\n";
  }
  xml += "</r>";
  // Guards the test itself: if the rows were made shorter, the document could fit in one feed and
  // the test would no longer cover the boundary between feeds.
  ASSERT_GT(xml.size(), std::size_t{1} << 20);
  const DataTable table = XmlTableReader::Read("pointTemplate", xml);
  ASSERT_EQ(table.Size(), std::size_t{kRows});
  EXPECT_EQ(table.FindValue(kRows - 1, "x"), std::to_string((kRows - 1) * 3));

  const FormatError error = CatchFormatError([&] { XmlTableReader::Read("pointTemplate", xml + "<"); });
  EXPECT_EQ(error.Location(), "line " + std::to_string(kRows + 2));
}

TEST(XmlTableReaderTest, BadDocumentsNameTheTableTheLineAndTheReason)
{
  struct Case {
    const char* label;
    const char* xml;
    const char* line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty document", "", "line 1", "malformed XML"},
      {"unclosed element", "<r>\n<itemTemplate id=\"1\">\n</r>", "line 3", "malformed XML"},
      {"bad attribute", "<r>\n<itemTemplate id=1/></r>", "line 2", "malformed XML"},
      {"invalid UTF-8", "<r><itemTemplate id=\"1\" n=\"\xC3\"/></r>", "line 1", "malformed XML"},
      {"no key", "<r>\n\n<itemTemplate/></r>", "line 3", "no key attribute"},
      {"word key", "<r><itemTemplate id=\"abc\" a=\"1\"/></r>", "line 1", "\"abc\" is not a decimal"},
      {"empty key", "<r><itemTemplate id=\"\"/></r>", "line 1", "\"\" is not a decimal"},
      {"fraction key", "<r><itemTemplate id=\"1.5\"/></r>", "line 1", "not a decimal"},
      {"plus sign", "<r><itemTemplate id=\"+1\"/></r>", "line 1", "not a decimal"},
      {"blank in key", "<r><itemTemplate id=\" 1\"/></r>", "line 1", "not a decimal"},
      {"key over 32 bits", "<r><itemTemplate id=\"2147483648\"/></r>", "line 1", "not a decimal"},
      {"same key twice", "<r>\n<itemTemplate id=\"7\"/>\n<x/>\n<itemTemplate id=\"7\"/></r>", "line 4",
       "row key 7 appears twice (first on line 2)"},
      {"document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", "line 1", "document type declarations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FormatError error = CatchFormatError([&] { XmlTableReader::Read("itemTemplate", c.xml); });
    EXPECT_EQ(error.Subject(), "table itemTemplate");
    EXPECT_EQ(error.Location(), c.line);
    // Only a fragment of the reason is matched, which leaves room for expat's own wording after
    // "malformed XML".
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

TEST(XmlTableReaderTest, ReadsDocumentsSavedWithAByteOrderMark)
{
  const DataTable table =
      XmlTableReader::Read("language", "\xEF\xBB\xBF<r><language id=\"1\" name=\"x\"/></r>");
  EXPECT_EQ(table.FindValue(1, "name"), "x");
}

TEST(XmlTableReaderTest, ExtremeKeysAreAccepted)
{
  const DataTable table =
      XmlTableReader::Read("t", R"(<r><t id="2147483647"/><t id="-2147483648"/><t id="007"/></r>)");
  // The lowest key is written as -2147483647 - 1 because 2147483648 does not fit in an int, and
  // the minus sign would be applied only after the literal had its type. Key "007" reads as 7.
  EXPECT_EQ(Keys(table), (std::vector<std::int32_t>{2147483647, -2147483647 - 1, 7}));
}

// Every row with its key and its columns as name=value, for comparing two readers.
std::string Dump(const DataTable& table)
{
  // Brackets around each value make an empty value or one made of blanks visible. Rows and columns
  // are written in stored order, so a difference in order shows up too.
  std::string text;
  for (const auto& [key, row] : table.Rows()) {
    text += std::to_string(key) + ":";
    for (const DataRow::Column& column : row.Columns()) {
      text += " " + std::string(column.name) + "=[" + std::string(column.value) + "]";
    }
    text += "\n";
  }
  return text;
}

// The scanner of its own takes the shape tables have, and reads it exactly as expat does:
// the same rows, names and values, references decoded and line ends in values normalised.
TEST(XmlTableReaderTest, TheScannerTakesWhatTablesHoldAndReadsItAsExpatDoes)
{
  const std::vector<std::string> documents = {
      R"(<?xml version="1.0" encoding="utf-8"?><r><t id="1" a="x"/></r>)",
      "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\r\n<r>\r\n<t id=\"1\"/>\r\n</r>\r\n",
      "<?xml version=\"1.0\" standalone=\"no\"?><r/>",
      "\xEF\xBB\xBF<!-- made by a tool - one dash is fine -->\n<r><!----><t id='2' a='\"q\"'/></r><!-- end -->\n",
      R"(<r><t id="3" e="&lt;&gt;&amp;&apos;&quot;" n="&#65;&#x42;&#x4e2D;&#128512;" l="&#10;&#13;&#9;"/></r>)",
      "<r><t id=\"4\" crlf=\"a\r\nb\rc\nd\te\" mixed=\"\t&#9;\t\"/></r>",
      "<r  a = \"1\"  b='2' ><g><t id = \"5\" x=\"\xE4\xB8\xAD\xE6\x96\x87\"/></g  ><t id=\"6\"></t\n></r \t>",
      "<r>text &amp; more &#x3c; ] ]] > </r>",
      "<r><t id=\"7\"><t id=\"8\" a=\"nested\"/></t><tt id=\"9\"/><T id=\"10\"/></r>",
      "<a:b xmlns:a=\"urn:x\"><t id=\"11\" a:c=\"ns is a name\" _d.e-f=\"1\"/></a:b>",
  };
  for (const std::string& xml : documents) {
    SCOPED_TRACE(xml);
    // ReadFast is called directly because Read would hide a refusal: it falls back to expat, and
    // the comparison would then pass without the scanner having read anything.
    const auto fast = XmlTableReader::ReadFast("t", xml, std::make_shared<StringPool>());
    ASSERT_TRUE(fast.has_value()) << "left to expat";
    EXPECT_EQ(Dump(*fast), Dump(ExpatTableReader::Read("t", xml)));
  }
  const DataTable normalised = XmlTableReader::Read("t", documents[5]);
  // A literal CR LF pair counts as one line end, and each literal line end or tab in an attribute
  // becomes one space. A tab written as &#9; is exempt, so the "mixed" value keeps its middle tab
  // between two spaces.
  EXPECT_EQ(normalised.FindValue(4, "crlf"), "a b c d e");
  EXPECT_EQ(normalised.FindValue(4, "mixed"), " \t ");
  EXPECT_EQ(XmlTableReader::Read("t", documents[4]).FindValue(3, "l"), "\n\r\t");
}

// What the scanner does not take goes to expat, which decides: the constructs tables never
// hold are still read when they are well-formed, and refused with expat's reason otherwise.
TEST(XmlTableReaderTest, WhatTheScannerLeavesIsReadOrRefusedByExpat)
{
  struct Case {
    std::string xml;
    bool wellFormed;
  };
  // Several refusals concern characters rather than markup: EF BF BE encodes U+FFFE, ED A0 80
  // encodes a surrogate and C0 AF is an overlong form. XML or UTF-8 forbids each of them, so the
  // scanner must not accept them as ordinary bytes.
  const std::vector<Case> cases = {
      {"<r><![CDATA[<t id=\"1\"/>]]><t id=\"2\"/></r>", true},
      {"<?xml-stylesheet href=\"a\"?><r><?pi data?><t id=\"3\"/></r>", true},
      {"<r><t id=\"4\" \xC3\xA9t\xC3\xA9=\"accented name\"/></r>", true},
      {"<r><t id=\"5\" a=\"&#0000000065;\"/></r>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><t id=\"6\" a=\"\xE9\"/></r>", true},
      {"<r><t id=\"1\" a=\"1\" a=\"2\"/></r>", false},
      {"<r><t id=\"1\" a=\"<\"/></r>", false},
      {"<r><t id=\"1\" a=\"&undefined;\"/></r>", false},
      {"<r><t id=\"1\" a=\"&#0;\"/></r>", false},
      {"<r><t id=\"1\" a=\"&#xD800;\"/></r>", false},
      {"<r><t id=\"1\" a=\"&#x110000;\"/></r>", false},
      {"<r><t id=\"1\" a=\"\xEF\xBF\xBE\"/></r>", false},
      {"<r><t id=\"1\" a=\"\xED\xA0\x80\"/></r>", false},
      {"<r><t id=\"1\" a=\"\xC0\xAF\"/></r>", false},
      {"<r>\x01</r>", false},
      {"<r>a ]]> b</r>", false},
      {"<r><!-- a -- b --></r>", false},
      {"<r><t id=\"1\"b=\"2\"/></r>", false},
      {"<r/><r/>", false},
      {"<r/>tail", false},
      {" <?xml version=\"1.0\"?><r/>", false},
      {"<r></s>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // Bad documents are expected to give an empty result here, not an exception: the scanner
    // declines and leaves the error report to expat.
    EXPECT_FALSE(XmlTableReader::ReadFast("t", c.xml, std::make_shared<StringPool>()).has_value());
    if (c.wellFormed) {
      EXPECT_EQ(Dump(XmlTableReader::Read("t", c.xml)), Dump(ExpatTableReader::Read("t", c.xml)));
    } else {
      const FormatError error = CatchFormatError([&] { XmlTableReader::Read("t", c.xml); });
      const FormatError expat = CatchFormatError([&] { ExpatTableReader::Read("t", c.xml); });
      // The full messages are compared, so the subject and line must match as well as the reason,
      // and the scanner's earlier attempt must leave no trace in the error.
      EXPECT_EQ(std::string(error.what()), std::string(expat.what()));
      EXPECT_NE(error.Reason().find("malformed XML"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace content
