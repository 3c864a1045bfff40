/*
 * Checks the dependency graph held by BundleManifest and its binary form. Small graphs fix the
 * order of AllDependencies and its behaviour on cycles and on a very long chain, then a manifest
 * travels through an asset bundle in memory and must come back the same. Cut and hand-built bytes
 * must fail with a FormatError. Those bytes are laid out as "LMAN", a version, a bundle count,
 * then for each bundle its sized name, a dependency count and the sized dependency names.
 */
#include "content_formats/BundleManifest.h"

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

using Names = std::vector<std::string>;

// pet_a → role_base, shared; role_base → shared, fonts; shared → atlas (a diamond on shared).
BundleManifest SampleManifest()
{
  BundleManifest manifest;
  manifest.Add("pet_a.assetpk", {"role_base.assetpk", "shared.assetpk"});
  manifest.Add("role_base.assetpk", {"shared.assetpk", "fonts.assetpk"});
  manifest.Add("shared.assetpk", {"atlas.assetpk"});
  manifest.Add("atlas.assetpk", {});
  manifest.Add("fonts.assetpk", {});
  return manifest;
}

TEST(BundleManifestTest, AllDependenciesAreDirectAndIndirectOnceEachDependenciesFirst)
{
  const BundleManifest manifest = SampleManifest();
  // The walk goes pet_a, role_base, shared, atlas and lists a bundle once its own dependencies are
  // listed: atlas, shared, then fonts, then role_base. When pet_a names shared again, it is
  // already in the list.
  EXPECT_EQ(manifest.AllDependencies("pet_a.assetpk"),
            (Names{"atlas.assetpk", "shared.assetpk", "fonts.assetpk", "role_base.assetpk"}));
  EXPECT_EQ(manifest.DirectDependencies("pet_a.assetpk"), (Names{"role_base.assetpk", "shared.assetpk"}));
  // Bundle names are looked up without regard to case.
  EXPECT_EQ(manifest.AllDependencies("PET_A.assetpk"), manifest.AllDependencies("pet_a.assetpk"));
  EXPECT_TRUE(manifest.AllDependencies("atlas.assetpk").empty());
  EXPECT_TRUE(manifest.AllDependencies("unknown.assetpk").empty());
  EXPECT_TRUE(manifest.DirectDependencies("unknown.assetpk").empty());
}

TEST(BundleManifestTest, CyclesEndAndNeverListTheBundleItself)
{
  BundleManifest manifest;
  manifest.Add("a", {"b"});
  manifest.Add("b", {"c", "a"});
  manifest.Add("c", {"b", "c", "missing"});
  // From a the walk reaches b, then c. There b is already being visited and c names itself, so
  // only "missing" is added, then c, then b; b's link back to a, the start, adds nothing.
  // "missing" has no entry of its own but is still listed.
  EXPECT_EQ(manifest.AllDependencies("a"), (Names{"missing", "c", "b"}));
  EXPECT_EQ(manifest.AllDependencies("c"), (Names{"a", "b", "missing"}));
}

TEST(BundleManifestTest, ALongChainDoesNotExhaustTheStack)
{
  // A walk that made one nested call for each bundle would go 200000 calls deep here.
  constexpr int kLength = 200000;
  BundleManifest manifest;
  for (int i = 0; i < kLength; ++i) {
    manifest.Add("b" + std::to_string(i), {"b" + std::to_string(i + 1)});
  }
  const Names all = manifest.AllDependencies("b0");
  // b1 to b200000, without the starting b0.
  ASSERT_EQ(all.size(), std::size_t{kLength});
  EXPECT_EQ(all.front(), "b" + std::to_string(kLength));  // the unlisted end of the chain
  EXPECT_EQ(all.back(), "b1");
}

TEST(BundleManifestTest, RoundTripsThroughTheManifestBundle)
{
  const BundleManifest manifest = SampleManifest();
  AssetBundleWriter writer;
  writer.AddAsset(std::string(BundleManifest::kManifestAsset), AssetKind::Manifest, manifest.ToBytes());
  const AssetBundleReader android(writer.Write(), "Android");

  const BundleAsset* asset = android.Find(BundleManifest::kManifestAsset);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->kind, AssetKind::Manifest);
  const BundleManifest read = BundleManifest::FromBytes(asset->data);
  EXPECT_EQ(read.AllBundles(), manifest.AllBundles());
  for (const std::string& bundle : manifest.AllBundles()) {
    EXPECT_EQ(read.DirectDependencies(bundle), manifest.DirectDependencies(bundle)) << bundle;
  }
}

TEST(BundleManifestTest, BadManifestsFail)
{
  const std::vector<std::byte> good = SampleManifest().ToBytes();
  // Each shorter prefix, the empty one included, has to fail; CatchFormatError itself reports a
  // prefix that parses.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::span<const std::byte> prefix(good.data(), size);
    CatchFormatError([&] { BundleManifest::FromBytes(prefix); });
  }
  struct Case {
    const char* label;
    std::string bytes;
    const char* reason;
  };
  // FF FF FF 7F is a length of 268435455 with one letter behind it, and FF FF FF FF 0F a count of
  // 4294967295 with one name behind it. "a" and "A" clash because names ignore case.
  const std::vector<Case> cases = {
      {"bad magic", "LPAK" + Raw({1, 0}), "bad magic"},
      {"newer format", "LMAN" + Raw({7, 0}), "unsupported format version 7"},
      {"oversize name", "LMAN" + Raw({1, 1, 0xFF, 0xFF, 0xFF, 0x7F}) + "a" + Raw({0}), "exceeds"},
      {"huge dependency count",
       "LMAN" + Raw({1, 1}) + Sized("a") + Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + Sized("b"), "end of data"},
      {"same bundle twice", "LMAN" + Raw({1, 2}) + Sized("a") + Raw({0}) + Sized("A") + Raw({0}),
       "listed twice"},
      {"empty bundle name", "LMAN" + Raw({1, 1}) + Sized("") + Raw({0}), "empty bundle file name"},
      {"empty dependency", "LMAN" + Raw({1, 1}) + Sized("a") + Raw({1}) + Sized(""), "empty dependency"},
      {"trailing bytes", "LMAN" + Raw({1, 0, 0}), "unexpected bytes after the last bundle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FormatError error = CatchFormatError([&] { BundleManifest::FromBytes(ToBytes(c.bytes)); });
    EXPECT_EQ(error.Subject(), "bundle manifest");
    EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace content
