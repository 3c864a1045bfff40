/*
 * Checks the version weights, the shortened numbers, the MD5 digests and the case-insensitive map
 * keys against fixed values, mostly at the points where a result changes form. The fixture
 * supplies the two unit names that shortened numbers end in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"
#include "game/content/XmlManager.h"
#include "game/core/LowerStringComparer.h"
#include "game/core/MD5.h"
#include "game/core/ValueTool.h"
#include "support/GameFixture.h"

namespace {

struct ValueToolTest : ::testing::Test, lumo::test::GameFixture {
  ValueToolTest()
  {
    XmlManager::SetTable(XmlManager::XmlType::language,
                         std::make_shared<content::DataTable>(content::XmlTableReader::Read(
                             "language", R"(<r><language id="-40671" name="万"/><language id="-40672" name="亿"/></r>)")));
  }
};

TEST_F(ValueToolTest, CacheVersionWeighsMinorByOneHundredThousand)
{
  EXPECT_EQ(ValueTool::GetCacheVersion("1.9.0"), 1900000);
  EXPECT_EQ(ValueTool::GetCacheVersion("2.0.13"), 2000013);
  // The weights are 1000000, 100000 and 1, so a minor of 10 carries into the major place: 1000000
  // + 10 * 100000 = 2000000.
  EXPECT_EQ(ValueTool::GetCacheVersion("1.10.0"), ValueTool::GetCacheVersion("2.0.0"));
  // Exactly three numeric parts are required; an empty middle part is refused like a missing one.
  for (const char* bad : {"1.9", "a.b.c", "", "1..0"}) {
    EXPECT_THROW(ValueTool::GetCacheVersion(bad), content::FormatError) << bad;
  }
}

// From 100000 on the number is divided by 10000, from 100000000 on by 100000000, and the remainder
// is dropped: 250000000 becomes 2, not 2.5 or 3.
TEST_F(ValueToolTest, CutNumAtItsBounds)
{
  EXPECT_EQ(ValueTool::CutNum(99999), "99999");
  EXPECT_EQ(ValueTool::CutNum(100000), "10万");
  EXPECT_EQ(ValueTool::CutNum(99999999), "9999万");
  EXPECT_EQ(ValueTool::CutNum(100000000), "1亿");
  EXPECT_EQ(ValueTool::CutNum(250000000), "2亿");
  EXPECT_EQ(ValueTool::CutNum(-5), "-5");
}

TEST_F(ValueToolTest, Md5MatchesTheRfc1321Vectors)
{
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : vectors) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    EXPECT_EQ(MD5::getMd5Hash(std::span(bytes, input.size())), digest) << input;
    // The same bytes go through the file overload, which must agree with the one for memory. Each
    // round overwrites the file, so after the loop it holds the last vector.
    lumo::test::WriteFile(dir / "input", input);
    EXPECT_EQ(MD5::getMd5Hash(dir / "input"), digest);
  }
  // This is the last vector's digest in capitals: verification ignores the case of the hex digits.
  EXPECT_TRUE(MD5::verifyMd5Hash(dir / "input", "57EDF4A22BE3C955AC49DA2E2107B67A"));
  EXPECT_FALSE(MD5::verifyMd5Hash(dir / "input", "d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_THROW(MD5::getMd5Hash(dir / "missing"), std::runtime_error);
}

TEST_F(ValueToolTest, LowerStringComparerMakesNamesCaseInsensitive)
{
  // The comparer serves as both hash and equality. Names that differ only in case must also hash
  // alike, or the lookup could search the wrong bucket.
  std::unordered_map<std::string, int, LowerStringComparer, LowerStringComparer> bundles;
  bundles["MainCity"] = 1;
  // Finds the existing entry and replaces its 1 with 2.
  bundles["maincity"] = 2;
  EXPECT_EQ(bundles.size(), 1u);
  EXPECT_EQ(bundles.at("MAINCITY"), 2);
}

}  // namespace
