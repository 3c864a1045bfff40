/*
 * Checks the asset bundle format from both sides. SampleBundle builds one bundle with
 * AssetBundleWriter, which the tests read back through AssetBundleReader, cut short or extend by a
 * byte. Other tests spell out the bytes by hand with Raw and Sized, so that a mistake shared by
 * writer and reader cannot hide in a round trip. Bad input is expected to raise a FormatError,
 * whose subject and reason are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "content_formats/AssetBundleReader.h"
#include "content_formats/AssetBundleWriter.h"

namespace content {
namespace {

using test::CatchFormatError;
using test::Raw;
using test::Sized;
using test::ToBytes;
using test::ToText;

// The assets differ in kind and cover awkward contents: binary data, a long run and no data at
// all. The tests rely on their order and count, so a change here must be matched there.
std::vector<std::byte> SampleBundle()
{
  AssetBundleWriter writer;
  writer.AddDependency("shared_atlas");
  writer.AddDependency("fonts");
  writer.AddAsset("Pet_Sample", AssetKind::ObjectTemplate, R"({"name":"Pet_Sample"})");
  // The explicit length of 7 keeps the two zero bytes and the 0xFF after them; without it the
  // string would end at the first zero.
  writer.AddAsset("pet_tex", AssetKind::Texture, ToBytes(std::string("\x89PNG\0\0\xFF", 7)));
  writer.AddAsset("atlas", AssetKind::SpriteAtlas, std::string(300, 'a'));  // two-byte length
  writer.AddAsset("bark", AssetKind::AudioClip, std::string_view());
  writer.AddAsset("note", AssetKind::Text, "hello");
  writer.AddAsset("AssetBundleManifest", AssetKind::Manifest, "LMAN");
  return writer.Write();
}

TEST(AssetBundleTest, RoundTripKeepsDependenciesAssetsKindsAndBytes)
{
  const AssetBundleReader reader(SampleBundle(), "pet_sample.assetpk");
  EXPECT_EQ(reader.Dependencies(), (std::vector<std::string>{"shared_atlas", "fonts"}));
  // ASSERT ends the test here on a wrong count, before the indexes below could go out of range.
  ASSERT_EQ(reader.Assets().size(), 6u);
  EXPECT_EQ(reader.Assets()[0].name, "Pet_Sample");
  EXPECT_EQ(reader.Assets()[0].kind, AssetKind::ObjectTemplate);
  EXPECT_EQ(reader.Assets()[1].data, ToBytes(std::string("\x89PNG\0\0\xFF", 7)));
  EXPECT_EQ(reader.Assets()[2].data.size(), 300u);
  EXPECT_TRUE(reader.Assets()[3].data.empty());
  EXPECT_EQ(reader.Assets()[5].kind, AssetKind::Manifest);
}

TEST(AssetBundleTest, FindsAssetsByNameIgnoringCase)
{
  const AssetBundleReader reader(SampleBundle());
  // Stops the test if nothing is found, since the next line dereferences the result.
  ASSERT_NE(reader.Find("pet_sample"), nullptr);
  EXPECT_EQ(reader.Find("pet_sample")->name, "Pet_Sample");
  EXPECT_EQ(reader.Find("NOTE")->Text(), "hello");
  EXPECT_EQ(reader.Find("missing"), nullptr);
}

TEST(AssetBundleTest, WritesThePinnedLayout)
{
  AssetBundleWriter writer;
  writer.AddDependency("dep");
  writer.AddAsset("a", AssetKind::AudioClip, "hi");
  // magic, format 1, one dependency, one asset of kind 3 (audio clip)
  EXPECT_EQ(ToText(writer.Write()),
            "LPAK" + Raw({1, 1}) + Sized("dep") + Raw({1}) + Sized("a") + Raw({3}) + Sized("hi"));
  // An empty bundle still carries its format number and both counts, here 1, 0 and 0.
  EXPECT_EQ(ToText(AssetBundleWriter().Write()), "LPAK" + Raw({1, 0, 0}));
}

TEST(AssetBundleTest, EveryTruncationFails)
{
  const std::vector<std::byte> bundle = SampleBundle();
  // Sizes run from 0 to one byte short of the whole, so the cut falls once at every position,
  // within counts, names and data alike.
  for (std::size_t size = 0; size < bundle.size(); ++size) {
    const std::span<const std::byte> prefix(bundle.data(), size);
    // The name handed to the reader must come back as the error's subject, so that a message can
    // say which bundle is damaged.
    const FormatError error = CatchFormatError([&] { AssetBundleReader{prefix, "b.assetpk"}; });
    EXPECT_EQ(error.Subject(), "b.assetpk") << size;
  }
}

TEST(AssetBundleTest, BadBundlesFailWithTheReason)
{
  // A complete bundle with one extra byte: everything before that byte reads well, so the failure
  // must come from the check for leftovers.
  std::vector<std::byte> trailing = SampleBundle();
  trailing.push_back(std::byte{0});
  struct Case {
    const char* label;
    std::string bytes;
    const char* reason;
  };
  // The huge count is followed by a single real asset, so reading must fail by running out of
  // data. "a" and "A" clash because names are looked up without regard to case.
  const std::vector<Case> cases = {
      {"bad magic", "LPAX" + Raw({1, 0, 0}), "bad magic"},
      {"zip file", "PK" + Raw({3, 4}), "bad magic"},
      {"newer format", "LPAK" + Raw({2, 0, 0}), "unsupported format version 2"},
      {"unknown kind", "LPAK" + Raw({1, 0, 1}) + Sized("a") + Raw({6}) + Sized(""), "unknown asset kind 6"},
      {"oversize data length",
       "LPAK" + Raw({1, 0, 1}) + Sized("a") + Raw({1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "abc", "exceeds"},
      {"oversize name length", "LPAK" + Raw({1, 1, 0xFF, 0xFF, 0x01}) + "dep", "exceeds"},
      {"huge asset count",
       "LPAK" + Raw({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + Sized("a") + Raw({0}) + Sized(""), "end of data"},
      {"empty asset name", "LPAK" + Raw({1, 0, 1}) + Sized("") + Raw({0}) + Sized(""), "empty asset name"},
      {"empty dependency", "LPAK" + Raw({1, 1}) + Sized("") + Raw({0}), "empty dependency"},
      {"same name twice",
       "LPAK" + Raw({1, 0, 2}) + Sized("a") + Raw({0}) + Sized("") + Sized("A") + Raw({0}) + Sized(""),
       "used twice"},
      {"trailing bytes", ToText(trailing), "unexpected bytes after the last asset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FormatError error = CatchFormatError([&] { AssetBundleReader{ToBytes(c.bytes)}; });
    // The reason is matched as a part of the text, so an entry such as "exceeds" leaves the rest
    // of the wording free.
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

TEST(AssetBundleTest, WriterRefusesEmptyAndRepeatedNames)
{
  AssetBundleWriter writer;
  writer.AddAsset("Pet_A", AssetKind::Text, "1");
  // "pet_a" repeats "Pet_A" in another case, which the reader would refuse as a name used twice.
  CatchFormatError([&] { writer.AddAsset("pet_a", AssetKind::Text, "2"); });
  CatchFormatError([&] { writer.AddAsset("", AssetKind::Text, "3"); });
  CatchFormatError([&] { writer.AddDependency(""); });
  // The refused calls must leave nothing behind: the writer still produces a readable bundle
  // holding just the first asset.
  EXPECT_EQ(AssetBundleReader(writer.Write()).Assets().size(), 1u);
}

}  // namespace
}  // namespace content
