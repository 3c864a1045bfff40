/*
 * Checks the text form of the publishing history, in which a line holds any number of records of
 * five comma-separated fields: name, hash, size, version and CRC. Parsing merges the lines by
 * name, formatting writes one line, and input that does not fit the form throws PublishError.
 */
#include "tools/publisher/HistoryFile.h"

#include <gtest/gtest.h>

#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

TEST(HistoryFileTest, LaterRecordOfANameReplacesTheEarlierOne)
{
  // The Windows line ending and the blank line are both accepted. The later a.assetpk record
  // replaces all values but keeps the first one's place, so it stays ahead of b.xml.
  const std::vector<HashData> merged =
      HistoryFile::ParseMerged("a.assetpk,aa,10,19,1,b.xml,bb,20,19,2\r\n\na.assetpk,cc,30,20,3\n");
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0], (HashData{"a.assetpk", "cc", 30, DataType::None, 20, 3}));
  EXPECT_EQ(merged[1].name, "b.xml");
}

TEST(HistoryFileTest, FormatReadsBackAndEndsWithoutComma)
{
  // 4294967296 is one more than 32 bits can hold, so sizes need a wider type; 4294967295 is the
  // largest CRC. The DataType is not part of the text.
  const std::vector<HashData> records{{"a.assetpk", "aa", 10, DataType::Add, 19, 1},
                                      {"b.assetpk", "bb", 4294967296, DataType::Correct, 19, 4294967295u}};
  const std::string line = HistoryFile::FormatLine(records);
  EXPECT_EQ(line, "a.assetpk,aa,10,19,1,b.assetpk,bb,4294967296,19,4294967295");
  const std::vector<HashData> back = HistoryFile::ParseLine(line, 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].size, 4294967296);
  EXPECT_EQ(HistoryFile::FormatLine({}), "");
  // A comma in a name would split into an extra field when read back.
  EXPECT_THROW(HistoryFile::FormatLine({{"a,b", "x", 1, DataType::None, 1, 1}}), PublishError);
}

TEST(HistoryFileTest, BadLinesNameTheLineAndField)
{
  const std::pair<const char*, const char*> cases[] = {
      {"a,b,1,2", "line 2: 4 fields"},
      {"a,b,1,2,3,c", "6 fields"},
      {",b,1,2,3", "empty file name"},
      {"a,b,-1,2,3", "size"},
      {"a,b,1,x,3", "version"},
      {"a,b,1,2,4294967296", "CRC"},
      {"a,b,1,2, 3", "CRC"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    try {
      HistoryFile::ParseMerged(std::string("ok,m,1,1,1\n") + line);
      ADD_FAILURE() << "accepted";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace

}  // namespace publisher
