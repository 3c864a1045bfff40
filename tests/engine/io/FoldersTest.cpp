/*
 * Checks how relative paths are turned into paths inside the engine's three folders, and how the
 * writable ones are made. Resolve gives no path, and logs a refusal, for a name that leaves its
 * root or names the root itself; the helpers apply the same rule to their own folder.
 * EnsureWritable creates the data and cache folders or throws.
 */
#include "engine/io/Folders.h"

#include <gtest/gtest.h>

#include "base/LogCapture.h"
#include "engine/core/EngineError.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using lumo::test::TempDir;
using lumo::test::WriteFile;

TEST(FoldersTest, ResolveKeepsPathsInsideTheirFolder)
{
  const std::filesystem::path root = "/data/persistent";
  struct Case {
    std::string relative;
    std::optional<std::filesystem::path> expected;
  };
  // A name such as ..x is an ordinary one and stays allowed. The folder persistent2 begins with
  // the root's own text, so comparing strings by prefix would let it pass. The last row gives its
  // length of 10 because the string would otherwise end at the zero byte and be a harmless "a".
  const Case cases[] = {
      {"xml.zip", root / "xml.zip"},
      {"Texture/bg/home.png", root / "Texture/bg/home.png"},
      {"./a//b", root / "a/b"},
      {"a/../b", root / "b"},
      {"..x/file", root / "..x/file"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"a/..", std::nullopt},
      {"..", std::nullopt},
      {"../persistent2/file", std::nullopt},
      {"a/../../file", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {std::string("a\0/../../x", 10), std::nullopt},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that an earlier refusal is not taken for this one's.
    base::LogCapture log;
    EXPECT_EQ(Folders::Resolve(root, c.relative), c.expected) << '"' << c.relative << '"';
    EXPECT_EQ(log.Contains("refusing"), !c.expected.has_value()) << '"' << c.relative << '"';
  }
}

TEST(FoldersTest, EachHelperResolvesInItsOwnFolder)
{
  const Folders folders("/assets", "/data", "/cache");
  EXPECT_EQ(folders.InPackagedAssets("settings.json"), std::filesystem::path("/assets/settings.json"));
  EXPECT_EQ(folders.InPersistentData("prefs.db"), std::filesystem::path("/data/prefs.db"));
  EXPECT_EQ(folders.InTemporaryCache("download.part"), std::filesystem::path("/cache/download.part"));
  base::LogCapture log;
  // From /data this would lead to /assets/settings.json, a file of the neighbouring folder, and is
  // refused all the same.
  EXPECT_EQ(folders.InPersistentData("../assets/settings.json"), std::nullopt);
}

TEST(FoldersTest, EnsureWritableCreatesOnlyTheWritableFolders)
{
  TempDir dir;
  const Folders folders(dir / "assets", dir / "user/data", dir / "user/cache");
  folders.EnsureWritable();
  // The second call finds the folders in place and must neither fail nor change anything. Their
  // parent, user, did not exist before the first one.
  folders.EnsureWritable();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "user/data"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "user/cache"));
  EXPECT_FALSE(std::filesystem::exists(dir / "assets"));
}

TEST(FoldersTest, EnsureWritableThrowsWhenAFolderCannotBeMade)
{
  TempDir dir;
  // A plain file takes the name the data folder needs. An empty path, tried below, fails with the
  // same error.
  WriteFile(dir / "data", "a file in the way");
  EXPECT_THROW(Folders(dir / "assets", dir / "data", dir / "cache").EnsureWritable(), EngineError);
  EXPECT_THROW(Folders(dir / "assets", "", dir / "cache").EnsureWritable(), EngineError);
}

}  // namespace
}  // namespace engine
