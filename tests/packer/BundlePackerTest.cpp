/*
 * Packs small folders of sources into asset bundles and reads the results back through the content
 * format readers. The fixture writes three bundles that depend on each other in a chain, and the
 * tests follow that chain through the bundle files, the checksum list and the manifest bundle. The
 * fault cases each spoil one source, then check the message and that no output folder appeared. A
 * last test feeds the dependency list parser directly, without touching the disk.
 */
#include "tools/packer/BundlePacker.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_formats/AssetBundleReader.h"
#include "content_formats/AtlasDescription.h"
#include "content_formats/BundleManifest.h"
#include "content_formats/ChecksumList.h"
#include "support/TestSupport.h"
#include "tools/packer/BundleSource.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"

namespace packer {
namespace {

using lumo::test::ReadFile;
using lumo::test::TempDir;
using lumo::test::WriteFile;

// Computes the checksum with zlib directly from the bytes on disk, so the packer's own figure is
// checked against an independent one. 0 is the starting value of a fresh CRC-32.
std::uint32_t Crc(const std::vector<std::byte>& bytes)
{
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Three bundles in a chain: Pet_Chain needs Skin, which needs Base_Atlas.
class BundlePackerTest : public ::testing::Test {
protected:
  // Rebuilds the sources only. The output folder is left alone, which the fault test relies on to
  // notice output from any case.
  void SetUp() override
  {
    std::filesystem::remove_all(src_);
    WriteFile(src_ / "Base_Atlas" / "Sheet_Atlas.atlas.json", R"({ "texture": "sheet", "sprites": [] })");
    // The length is given explicitly because the pixel data is binary: 11 bytes of header ("P6",
    // "1 1" and "255" with their line ends) and 3 bytes for the single pixel make 14.
    WriteFile(src_ / "Base_Atlas" / "sheet.ppm", std::string("P6\n1 1\n255\n\x01\x02\x03", 14));
    WriteFile(src_ / "Skin" / "note.txt", "hello");
    // Comment, blank line, surrounding spaces and CRLF line ends are all here, and the only name
    // to come out must be Base_Atlas.
    WriteFile(src_ / "Skin" / "deps.list", "# atlas first\r\n\r\n  Base_Atlas  \r\n");
    WriteFile(src_ / "Pet_Chain" / "Pet_Chain.template.json", R"({ "name": "Pet_Chain" })");
    // Written in lower case although the folder is Skin: a dependency has to be found ignoring
    // case.
    WriteFile(src_ / "Pet_Chain" / "deps.list", "skin\n");
    WriteFile(src_ / "Pet_Chain" / ".DS_Store", "editor junk");
    WriteFile(src_ / "README.md", "layout notes");
  }

  // Returns the message of the fault, or an empty string when packing succeeds. Inside this class
  // the name hides the exception type, so the catch has to spell out packer::PackError.
  std::string PackError()
  {
    try {
      BundlePacker::Pack(src_, out_);
    } catch (const packer::PackError& e) {
      return e.what();
    }
    return "";
  }

  TempDir dir_;
  // Both paths are built from dir_, which must therefore be declared before them.
  std::filesystem::path src_ = dir_ / "src";
  std::filesystem::path out_ = dir_ / "out";
};

TEST_F(BundlePackerTest, BundlesManifestAndChecksumsReadBack)
{
  const auto result = BundlePacker::Pack(src_, out_);
  std::vector<std::string> files;
  for (const auto& b : result.bundles) {
    files.push_back(b.fileName);
  }
  // File names are the folder names in lower case, in alphabetical order, with the manifest bundle
  // last rather than sorted in among them.
  EXPECT_EQ(files, (std::vector<std::string>{"base_atlas.assetpk", "pet_chain.assetpk", "skin.assetpk",
                                             "android.assetpk"}));

  const auto checksums = content::ChecksumList::Parse(ReadFile(result.checksumList));
  // Three content bundles and android.assetpk: the checksum list covers the manifest bundle as
  // well, unlike the manifest itself.
  EXPECT_EQ(checksums.Size(), 4u);
  for (const auto& b : result.bundles) {
    const auto bytes = PackFiles::ReadBytes(out_ / b.fileName);
    EXPECT_EQ(bytes.size(), b.size);
    EXPECT_EQ(Crc(bytes), b.crc) << b.fileName;
    EXPECT_EQ(checksums.Find(b.fileName), b.crc) << b.fileName;
    EXPECT_NE(ReadFile(out_ / (b.fileName + ".manifest")).find("CRC: " + std::to_string(b.crc)),
              std::string::npos);
  }

  const content::AssetBundleReader atlas(PackFiles::ReadBytes(out_ / "base_atlas.assetpk"));
  ASSERT_EQ(atlas.Assets().size(), 2u);
  ASSERT_NE(atlas.Find("sheet"), nullptr);
  EXPECT_EQ(atlas.Find("sheet")->kind, content::AssetKind::Texture);
  EXPECT_EQ(atlas.Find("sheet")->data, PackFiles::ReadBytes(src_ / "Base_Atlas" / "sheet.ppm"));
  EXPECT_EQ(atlas.Find("SHEET_atlas")->kind, content::AssetKind::SpriteAtlas) << "found ignoring case";
  EXPECT_TRUE(atlas.Dependencies().empty());

  const content::AssetBundleReader skin(PackFiles::ReadBytes(out_ / "skin.assetpk"));
  // The bundle keeps the name as the list spells it, without the padding, while the manifest below
  // answers with lower-case file names.
  EXPECT_EQ(skin.Dependencies(), std::vector<std::string>{"Base_Atlas"});
  EXPECT_EQ(skin.Find("note")->Text(), "hello");

  const content::AssetBundleReader pet(PackFiles::ReadBytes(out_ / "pet_chain.assetpk"));
  // Besides the template the folder holds deps.list and .DS_Store, and neither may become an
  // asset.
  ASSERT_EQ(pet.Assets().size(), 1u) << "dot files are skipped";
  EXPECT_EQ(pet.Find("Pet_Chain")->kind, content::AssetKind::ObjectTemplate);

  const content::AssetBundleReader platform(PackFiles::ReadBytes(out_ / "android.assetpk"), "Android");
  const auto* manifestAsset = platform.Find(content::BundleManifest::kManifestAsset);
  ASSERT_NE(manifestAsset, nullptr);
  EXPECT_EQ(manifestAsset->kind, content::AssetKind::Manifest);
  const auto manifest = content::BundleManifest::FromBytes(manifestAsset->data);
  EXPECT_EQ(manifest.AllBundles().size(), 3u) << "the manifest bundle does not list itself";
  // The answer is transitive: Pet_Chain lists only skin, and base_atlas comes in through Skin. The
  // question is asked with capitals, so the lookup ignores case too.
  EXPECT_EQ(manifest.AllDependencies("Pet_Chain.assetpk"),
            (std::vector<std::string>{"base_atlas.assetpk", "skin.assetpk"}));
}

TEST_F(BundlePackerTest, FaultySourcesNameTheFileAndWriteNothing)
{
  struct Case {
    const char* file;
    std::string text;
    std::vector<const char*> messageParts;
  };
  const std::vector<Case> cases = {
      {"Skin/model.fbx", "x", {"model.fbx", "unknown asset type"}},
      {"Skin/noext", "x", {"noext", "unknown asset type"}},
      {"Skin/bad name.txt", "x", {"asset name"}},
      {"Skin/Note.ppm", "x", {"Skin/", "already gives the asset \"note\""}},
      {"Skin/broken.template.json", "{\n  \"name\": \n}", {"broken.template.json", "line 3", "bad JSON"}},
      {"Skin/list.atlas.json", "[1, 2]", {"list.atlas.json", "must be an object"}},
      {"Skin/deps.list", "Base_Atlas\nNo_Such\n", {"deps.list", "No_Such", "does not exist"}},
      {"Skin/deps.list", "Base_Atlas\n../up\n", {"deps.list", "line 2", "not a bundle name"}},
      {"Skin/deps.list", "Base_Atlas\nbase_atlas\n", {"line 2", "listed twice"}},
      {"Skin/deps.list", "Skin\n", {"itself"}},
      {"Base_Atlas/deps.list", "Pet_Chain\n", {"cycle", "Pet_Chain", "Skin"}},
      {"skin/other.txt", "x", {"same name ignoring case"}},
      {"android/a.txt", "x", {"manifest bundle"}},
      {"Skin/sub/a.txt", "x", {"files only"}},
      {"Skin/art.list", "Atlas/Nowhere\n", {"art.list", "no art \"Atlas/Nowhere\""}},
      {"Skin/art.list", "# drawn\nAtlas/../up\n", {"art.list", "line 2", "not an art path"}},
  };
  for (const auto& c : cases) {
    SetUp();
    WriteFile(src_ / c.file, c.text);
    const std::string message = PackError();
    for (const char* part : c.messageParts) {
      EXPECT_NE(message.find(part), std::string::npos) << c.file << ": \"" << message << "\" lacks " << part;
    }
    // out_ is never removed between cases, so a case that wrote something would also make the
    // later ones fail; look at the first failure.
    EXPECT_FALSE(std::filesystem::exists(out_)) << c.file;
  }
  SetUp();
  // A folder without files cannot come from WriteFile, so this case stands outside the table.
  std::filesystem::create_directories(src_ / "Hollow");
  EXPECT_NE(PackError().find("holds no assets"), std::string::npos);
}

TEST_F(BundlePackerTest, AnArtListCarriesTheDrawnAtlasAndTexturesOfTheDataFolder)
{
  // The art of the data folder the bundle sources sit in.
  WriteFile(dir_ / "art/Atlas/Shared/dot.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"6\"><circle cx=\"3\" cy=\"3\" r=\"3\"/></svg>");
  WriteFile(dir_ / "art/Texture/bg.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"5\"><rect width=\"9\" height=\"5\"/></svg>");
  // One list may mix atlases and textures, named by their path below art without an extension.
  WriteFile(src_ / "Skin" / "art.list", "Atlas/Shared\nTexture/bg\n");
  BundlePacker::Pack(src_, out_);

  const content::AssetBundleReader skin(PackFiles::ReadBytes(out_ / "skin.assetpk"));
  // The four are note from the folder itself, Shared and Shared_sheet from the atlas, and bg from
  // the texture. art.list and deps.list do not count.
  ASSERT_EQ(skin.Assets().size(), 4u);
  const auto* atlas = skin.Find("Shared");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->kind, content::AssetKind::SpriteAtlas);
  const auto description = content::AtlasDescription::Parse(atlas->Text(), "bundled");
  EXPECT_EQ(description.image, "Shared_sheet.png");
  ASSERT_NE(skin.Find("Shared_sheet"), nullptr) << "the image is the texture named by the file's stem";
  EXPECT_EQ(skin.Find("Shared_sheet")->kind, content::AssetKind::Texture);
  EXPECT_EQ(skin.Find("bg")->kind, content::AssetKind::Texture);
  EXPECT_NE(ReadFile(out_ / "skin.assetpk.manifest").find("- bg (Texture)"), std::string::npos);

  // Art named twice in a bundle, or under a name a file of the bundle already gives, is refused.
  WriteFile(src_ / "Skin" / "bg.txt", "a file named like the texture");
  // bg.txt gives the asset name bg, which Texture/bg already claims through art.list. The clash
  // counts although one is text and the other a picture.
  EXPECT_NE(PackError().find("already used"), std::string::npos);
}

TEST(BundleSourceTest, DependencyListSkipsCommentsBlanksAndLineEnds)
{
  EXPECT_EQ(BundleSource::ParseDependencies("", "deps.list"), std::vector<std::string>{});
  EXPECT_EQ(BundleSource::ParseDependencies("# only a comment\n\n", "deps.list"), std::vector<std::string>{});
  // Covers a name between spaces, a comment behind a tab, and a last line with no line end, which
  // must still be read.
  EXPECT_EQ(BundleSource::ParseDependencies(" a \r\n\t#x\nB-2", "deps.list"),
            (std::vector<std::string>{"a", "B-2"}));
  EXPECT_THROW(BundleSource::ParseDependencies("a,b\n", "deps.list"), packer::PackError)
      << "a comma would break the list formats";
  EXPECT_THROW(BundleSource::ParseDependencies("pet.assetpk\n", "deps.list"), packer::PackError)
      << "bundle names, not file names";
}

}  // namespace
}  // namespace packer
