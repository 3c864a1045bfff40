/*
 * Checks how the publisher turns a share root, platform and version number into folders, which
 * names it accepts for bundles, and how it lists the bundles of a folder. The MD5 digests used to
 * compare files are checked here as well, against known values.
 */
#include "tools/publisher/SharePaths.h"

#include <gtest/gtest.h>

#include <array>

#include "support/TestSupport.h"
#include "tools/publisher/Md5Digest.h"
#include "tools/publisher/PublishError.h"

namespace publisher {

namespace {

TEST(SharePathsTest, FoldersAreJoinedWithTheSystemSeparator)
{
  // A trailing slash on the share root must not change the resulting folders, as the operator may
  // type either form.
  const SharePaths withSlash("/share/", PlatformType::IOS);
  const SharePaths without("/share", PlatformType::IOS);
  EXPECT_EQ(withSlash.VersionFolder(1900002), without.VersionFolder(1900002));
  EXPECT_EQ(without.VersionFolder(1900002), std::filesystem::path("/share") / "1900002" / "IOS");
  EXPECT_EQ(without.PackageFolder(1900002), std::filesystem::path("/share") / "1900002" / "IOS" / "Package");
  EXPECT_EQ(without.BuildFolder(), std::filesystem::path("/share") / "IOS");
}

TEST(SharePathsTest, OnlyPlainNamesNameABundle)
{
  // Dots are fine inside, before or after a name; only a name that is exactly "." or ".." is a
  // path step.
  for (const char* name : {"pet_sample", "Android", "a.b", "..x", "x.."}) {
    EXPECT_NO_THROW(SharePaths::CheckBundleName(name, "list")) << name;
  }
  for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "/abs"}) {
    EXPECT_THROW(SharePaths::CheckBundleName(name, "list"), PublishError) << name;
  }
}

TEST(SharePathsTest, ListsOnlyBundlesInNameOrderAndRefusesUnlistableNames)
{
  lumo::test::TempDir dir;
  // b is written before a, so the order of the result has to come from sorting. The rest must be
  // left out: a manifest, a list, a file with nothing before the extension, and a name that goes
  // on after it.
  for (const char* file : {"b.assetpk", "a.assetpk", "a.assetpk.manifest", "Version", ".assetpk", "c.assetpk.publishing"}) {
    lumo::test::WriteFile(dir / file, "x");
  }
  // A directory with the bundle extension is not a bundle.
  std::filesystem::create_directory(dir / "sub.assetpk");
  const std::vector<std::filesystem::path> bundles = SharePaths::ListBundles(dir.Path());
  ASSERT_EQ(bundles.size(), 2u);
  EXPECT_EQ(SharePaths::BundleName(bundles[0]), "a");
  EXPECT_EQ(SharePaths::BundleName(bundles[1]), "b");

  // Lists separate their fields with commas, so such a file is refused with an error instead of
  // being skipped silently.
  lumo::test::WriteFile(dir / "x,y.assetpk", "x");
  EXPECT_THROW(SharePaths::ListBundles(dir.Path()), PublishError);
  EXPECT_THROW(SharePaths::ListBundles(dir / "missing"), PublishError);
}

TEST(Md5DigestTest, FileAndBytesGiveTheKnownDigest)
{
  lumo::test::TempDir dir;
  lumo::test::WriteFile(dir / "abc", "abc");
  EXPECT_EQ(Md5Digest::OfFile(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Empty input has a digest of its own and is not an error, whereas a missing file is.
  const std::array<std::uint8_t, 0> none{};
  EXPECT_EQ(Md5Digest::OfBytes(none), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_THROW(Md5Digest::OfFile(dir / "missing"), PublishError);
}

}  // namespace

}  // namespace publisher
