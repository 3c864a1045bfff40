/*
 * Draws small SVG sources into atlas sheets and textures and checks the pixels, the descriptions
 * and the written files. Each test starts from a data folder that SetUp fills, builds it with
 * ArtPacker::Build, and compares the result in memory, on disk after Write, or inside a whole
 * AssetsPacker run. The failing cases change one source at a time and look for the file's name and
 * the reason in the PackError. Since SetUp empties the data folder first, a test may call it again
 * to get back to good sources.
 */
#include "tools/packer/ArtPacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/packer/AssetsPacker.h"
#include "tools/packer/PackError.h"
#include "tools/packer/PackFiles.h"
#include "tools/packer/RasterImage.h"

namespace packer {
namespace {

using lumo::test::TempDir;
using lumo::test::WriteFile;

// The viewBox repeats the size, so one SVG unit is one pixel, and the rectangle covers 100% of it.
// Every pixel of the drawn picture therefore has the fill colour, which lets the tests check
// corners exactly.
std::string Rect(int width, int height, const char* fill)
{
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\"><rect width=\"100%\" height=\"100%\" fill=\"" + fill + "\"/></svg>";
}

// Opaque colours equal to the fills "#ff0000" and "#0000ff" of red.svg and dot.svg. The comparison
// is exact, so scaling red.svg down must not blend its corners with the clear surroundings.
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kClear{0, 0, 0, 0};

// An atlas whose list names a sliced sprite drawn smaller than its SVG and a sprite not drawn
// yet, an SVG the list does not name, a texture, and a note that is not art.
class ArtPackerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Removing the folder first matters when a test calls SetUp again: a bad file written by the
    // previous case would otherwise still be there and be reported instead of the new one.
    std::filesystem::remove_all(data_);
    WriteFile(data_ / "art/Atlas/Test/red.svg", Rect(40, 20, "#ff0000"));
    WriteFile(data_ / "art/Atlas/Test/dot.svg", Rect(8, 8, "#0000ff"));
    WriteFile(data_ / "art/README.md", "notes for artists");
    WriteFile(data_ / "art/Texture/sky.svg", Rect(16, 12, "#00ff00"));
    // The list asks for red at 20x10, half of its 40x20 SVG, and names "waiting", which has no
    // SVG. dot.svg is left out of the list on purpose.
    WriteFile(data_ / "Atlas/Test.json", R"({ "kind": "atlas", "sprites": [
        { "name": "red", "width": 20, "height": 10, "border": [4, 4, 4, 4] },
        { "name": "waiting", "width": 30, "height": 30 } ] })");
  }

  // The message of the PackError that building the art throws, or "" when it builds.
  std::string BuildFault()
  {
    // Only a PackError becomes a message. Another exception type leaves the function and fails the
    // test, so a fault must be reported as a PackError to pass.
    try {
      ArtPacker::Build(data_);
    } catch (const PackError& e) {
      return e.what();
    }
    return "";
  }

  // Members are initialised in the order they are declared, and data_ is built from dir_, so dir_
  // has to stay first.
  TempDir dir_;
  std::filesystem::path data_ = dir_ / "data";
};

TEST_F(ArtPackerTest, DrawsListedSpritesAtTheirSizesKeepsPlaceholdersAndAddsUnlistedOnes)
{
  const ArtBuild art = ArtPacker::Build(data_);
  ASSERT_EQ(art.atlases.size(), 1u);
  // red, dot and sky are drawn. "waiting" has no source and the README is not art, so neither
  // counts.
  EXPECT_EQ(art.pictures, 3u);
  const ArtAtlas& atlas = art.atlases[0];
  EXPECT_EQ(atlas.resourcePath, "Atlas/Test");
  EXPECT_EQ(art.FindAtlas("Atlas/Test"), &atlas);
  EXPECT_EQ(atlas.placeholders, std::vector<std::string>{"waiting"});

  const auto& sprites = atlas.description.sprites;
  // The order is red, waiting, dot: a placeholder keeps its place in the list, which is why dot is
  // at index 2 and not 1.
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0].name, "red") << "the list's order first";
  EXPECT_EQ(sprites[2].name, "dot") << "then the SVGs it does not list";
  const auto* red = atlas.description.Find("red");
  EXPECT_TRUE(red->placed);
  EXPECT_EQ(red->width, 20) << "the list's size wins over the SVG's";
  EXPECT_EQ(red->border, (content::AtlasBorder{4, 4, 4, 4}));
  EXPECT_FALSE(atlas.description.Find("waiting")->placed);
  const auto* dot = atlas.description.Find("dot");
  EXPECT_EQ(dot->width, 8) << "an unlisted SVG keeps its own size";
  EXPECT_EQ(atlas.description.image, "Test_sheet.png");

  const RasterImage sheet = RasterImage::DecodePng(atlas.png);
  EXPECT_EQ(sheet.Width(), atlas.description.imageWidth);
  EXPECT_EQ(sheet.Height(), atlas.description.imageHeight);
  for (const auto* sprite : {red, dot}) {
    SCOPED_TRACE(sprite->name);
    // The loop holds pointers into the description, so comparing addresses tells which of the two
    // sprites this is.
    const Rgba colour = sprite == red ? kRed : kBlue;
    EXPECT_EQ(sheet.PixelAt(sprite->x, sprite->y), colour);
    // The last pixel inside a sprite is at x + width - 1. For red, 20 wide and 10 high, that is
    // offset 19,9, and offset 20 is already padding.
    EXPECT_EQ(sheet.PixelAt(sprite->x + sprite->width - 1, sprite->y + sprite->height - 1), colour);
    // The padding stays clear, so a filtered edge never takes a neighbour's colour.
    EXPECT_EQ(sheet.PixelAt(sprite->x - 1, sprite->y), kClear);
    EXPECT_EQ(sheet.PixelAt(sprite->x, sprite->y - 1), kClear);
    EXPECT_EQ(sheet.PixelAt(sprite->x + sprite->width, sprite->y + sprite->height - 1), kClear);
  }

  const ArtTexture* sky = art.FindTexture("Texture/sky");
  ASSERT_NE(sky, nullptr);
  const RasterImage texture = RasterImage::DecodePng(sky->png);
  EXPECT_EQ(texture.Width(), 16);
  EXPECT_EQ(texture.Height(), 12);
  // The far corner of a 16x12 picture is 15,11. Its colour shows that the drawing reaches the full
  // size.
  EXPECT_EQ(texture.PixelAt(15, 11), (Rgba{0, 255, 0, 255}));
}

TEST_F(ArtPackerTest, WritesTheDescriptionBesideItsSheetAndTexturesAtTheirPaths)
{
  const ArtBuild art = ArtPacker::Build(data_);
  const auto out = dir_ / "Resources";
  EXPECT_EQ(ArtPacker::Write(art, out), 3u);
  // Parsing the written file and comparing it with the description in memory proves that no field
  // the comparison covers is lost in the text form.
  const auto written = content::AtlasDescription::Parse(PackFiles::ReadText(out / "Atlas/Test.json"), "written");
  EXPECT_EQ(written, art.atlases[0].description);
  EXPECT_EQ(PackFiles::ReadBytes(out / "Atlas/Test_sheet.png"), art.atlases[0].png);
  EXPECT_EQ(RasterImage::DecodePng(PackFiles::ReadBytes(out / "Texture/sky.png")).Width(), 16);

  // A second build from unchanged sources must give an identical PNG, so nothing that varies
  // between runs, such as a time or the order of a directory walk, may reach the sheet.
  const ArtBuild again = ArtPacker::Build(data_);
  EXPECT_EQ(again.atlases[0].png, art.atlases[0].png) << "the same sources draw the same bytes";
}

TEST_F(ArtPackerTest, ABadSourceNamesItsFile)
{
  // The text is written to file under the data folder, and every entry of messageParts must occur
  // in the error. The parts are searched separately, so the wording between them may change
  // freely.
  struct Case {
    const char* file;
    std::string text;
    std::vector<const char*> messageParts;
  };
  // Most cases add a file beside the good ones, while the last replaces the atlas list with a
  // sprite that has no width. The linked and styled pictures refer to something beyond their own
  // file, once through an image element with spaces around the equals sign and once through a
  // url() in a style. Test_sheet.svg would give an atlas the very file name that the sheet of Test
  // uses.
  const std::vector<Case> cases = {
      {"art/Atlas/Test/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"",
       {"broken.svg", "not a picture librsvg can read"}},
      {"art/Texture/plain.svg", "just words", {"plain.svg", "not a picture"}},
      {"art/Texture/nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", {"nosize.svg", "has no size"}},
      {"art/Texture/huge.svg", Rect(100000, 10, "#000"), {"huge.svg", "at most 8192"}},
      {"art/Texture/linked.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" "
       "height=\"4\"><image xlink:href = 'file:///etc/hostname' width=\"4\" height=\"4\"/></svg>",
       {"linked.svg", "outside the picture"}},
      {"art/Texture/styled.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\" "
       "style=\"fill: url(http://127.0.0.1/x.svg#p)\"/></svg>",
       {"styled.svg", "outside the picture"}},
      {"art/Texture/photo.png", "\x89PNG", {"photo.png", "SVG sources only"}},
      {"art/Texture/a b.svg", Rect(4, 4, "#000"), {"a b.svg", "picture name"}},
      {"art/Atlas/Test/more/x.svg", Rect(4, 4, "#000"), {"more", "no folders"}},
      {"art/Atlas/Test_sheet.svg", Rect(4, 4, "#000"), {"Test_sheet.svg", "overwrite a file of an atlas"}},
      {"Atlas/Test.json", "{ \"kind\": \"atlas\", \"sprites\": [ { \"name\": \"red\" } ] }",
       {"Test.json", "sprite 0", "\"width\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    WriteFile(data_ / c.file, c.text);
    const std::string message = BuildFault();
    for (const char* part : c.messageParts) {
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << message << "\" lacks " << part;
    }
  }
  // A sheet that cannot hold its sprites is refused rather than cut.
  SetUp();
  // 4095 is below the 8192 limit that huge.svg breaks, so the picture itself is accepted and the
  // refusal has to come from laying out the sheet.
  WriteFile(data_ / "art/Atlas/Test/wide.svg", Rect(4095, 4, "#000"));
  EXPECT_NE(BuildFault().find("does not fit on a sheet"), std::string::npos);
}

TEST_F(ArtPackerTest, ABadPictureStopsThePackagedAssetsBeforeAnythingIsWritten)
{
  // SetUp creates only the art and its list. These files complete the data folder, so that the
  // first Pack succeeds and the later failure can only come from bad.svg.
  WriteFile(data_ / "settings.json", "{}");
  WriteFile(data_ / "Config.txt", "{}");
  WriteFile(data_ / "bundles/Texts/a.txt", "a");
  WriteFile(data_ / "tables/language_en-ww.xml", "<r>\n<language id=\"-1\" name=\"a\"/>\n</r>\n");
  const auto result = AssetsPacker::Pack(data_, dir_ / "ok");
  EXPECT_EQ(result.pictures, 3u);
  // Each placeholder is reported with its atlas path, so one list can serve several atlases.
  EXPECT_EQ(result.placeholders, std::vector<std::string>{"Atlas/Test: waiting"});
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ok/Resources/Atlas/Test_sheet.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ok/Resources/Texture/sky.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ok/Resources/art")) << "the sources do not ship";
  EXPECT_NE(PackFiles::ReadText(dir_ / "ok/Resources/Atlas/Test.json").find("Test_sheet.png"), std::string::npos)
      << "the drawn description replaces the list";

  WriteFile(data_ / "art/Texture/bad.svg", "<svg");
  try {
    AssetsPacker::Pack(data_, dir_ / "bad");
    // Reached only if Pack returns normally. Without it the test could pass although the broken
    // picture was accepted.
    ADD_FAILURE() << "a broken picture must stop the layout";
  } catch (const PackError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.svg"), std::string::npos) << e.what();
  }
  // The whole output folder must be missing, not just the picture: the art has to be built before
  // the first file or folder is created.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bad"));
}

}  // namespace
}  // namespace packer
