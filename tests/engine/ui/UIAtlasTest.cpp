/*
 * Checks how atlas and font descriptions are parsed, found in resource folders and used to size
 * sprites. Parse works on text and throws on a malformed description, while Load looks through the
 * registered folders and answers null when nothing fits. The resource tests write small JSON files
 * to a temporary folder, and sprites then refer to them by resource path and sprite name. The
 * folder list is shared by the whole process, so the fixture empties it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace {

TEST(UIAtlasTest, ParsesSpritesInFileOrder)
{
  // The names are out of alphabetical order, so a sorted list would fail here. A width of 0 is
  // accepted, unlike the negative one refused in the next test.
  const auto atlas = engine::UIAtlas::Parse(
      R"({"kind": "atlas", "sprites": [{"name": "b", "width": 3, "height": 4}, {"name": "a", "width": 0, "height": 7}]})",
      "Atlas/T");
  ASSERT_EQ(atlas.Sprites().size(), 2u);
  EXPECT_EQ(atlas.Sprites()[0].name, "b");
  EXPECT_EQ(atlas.Path(), "Atlas/T");
  ASSERT_NE(atlas.Find("a"), nullptr);
  EXPECT_EQ(atlas.Find("a")->height, 7);
  EXPECT_EQ(atlas.Find("c"), nullptr);
}

TEST(UIAtlasTest, RefusesMalformedDescriptionsWithAClearMessage)
{
  struct Case {
    const char* text;
    // Text the error message has to contain, mostly the quoted key at fault.
    const char* fault;
  };
  // Sizes have to be whole, not negative and within range: -1, 1.5 and 99999999999, which is more
  // than a 32-bit integer holds, are each refused under their own key.
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"sprites": []})", "\"kind\""},
      {R"({"kind": "font", "sprites": []})", "\"kind\""},
      {R"({"kind": "atlas"})", "\"sprites\""},
      {R"({"kind": "atlas", "sprites": [{"width": 1, "height": 1}]})", "\"name\""},
      {R"({"kind": "atlas", "sprites": [{"name": "", "width": 1, "height": 1}]})", "\"name\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": -1, "height": 1}]})", "\"width\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 1.5, "height": 1}]})", "\"width\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 1, "height": 99999999999}]})", "\"height\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 1, "height": 1}, {"name": "a", "width": 1, "height": 1}]})",
       "used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      engine::UIAtlas::Parse(c.text, "Atlas/T");
      // Reached when Parse does not throw. ADD_FAILURE lets the loop go on to the remaining cases.
      ADD_FAILURE() << "accepted";
    } catch (const engine::EngineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  // The first has the right kind but a size of 0, the second a good size but the wrong kind, so
  // each check is tried alone.
  EXPECT_THROW(engine::UIFont::Parse(R"({"kind": "font", "size": 0})", "Atlas/F"), engine::EngineError);
  EXPECT_THROW(engine::UIFont::Parse(R"({"kind": "atlas", "size": 20})", "Atlas/F"), engine::EngineError);
  EXPECT_EQ(engine::UIFont::Parse(R"({"kind": "font", "size": 20})", "Atlas/F").Size(), 20);
}

struct AtlasResourceTest : ::testing::Test, lumo::test::EngineFixture {
  AtlasResourceTest()
  {
    std::filesystem::create_directories(dir / "Atlas");
    std::ofstream(dir / "Atlas" / "Main.json")
        << R"({"kind": "atlas", "sprites": [{"name": "coin", "width": 48, "height": 46}]})";
    std::ofstream(dir / "Atlas" / "Font.json") << R"({"kind": "font", "size": 24})";
    // Folders left over from earlier code could answer a path in place of this test's files.
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(dir.Path());
  }
  // The body runs before the members are destroyed, so the folder is off the list before dir goes
  // away.
  ~AtlasResourceTest() override { engine::Resources::ClearFolders(); }
  lumo::test::TempDir dir;
};

TEST_F(AtlasResourceTest, LoadAnswersNoneForMissingOrOtherKindsOfResource)
{
  EXPECT_NE(engine::UIAtlas::Load("Atlas/Main"), nullptr);
  // The file exists and parses as JSON. A wrong kind gives null here, where Parse would throw.
  EXPECT_EQ(engine::UIAtlas::Load("Atlas/Font"), nullptr) << "a font is not an atlas";
  EXPECT_EQ(engine::UIFont::Load("Atlas/Main"), nullptr) << "an atlas is not a font";
  EXPECT_EQ(engine::UIAtlas::Load("Atlas/None"), nullptr);
  EXPECT_TRUE(log.Contains("atlas not found: Atlas/None"));
}

TEST_F(AtlasResourceTest, TheImageIsTheFileBesideTheDescriptionThatWasRead)
{
  // A second resource folder searched later has an image of the same name: it must not be
  // taken for the first folder's atlas.
  lumo::test::TempDir later;
  std::filesystem::create_directories(later / "Atlas");
  // The image itself is not written to this folder, so a search by file name through all the
  // folders would find the one in the later folder.
  std::ofstream(dir / "Atlas" / "Drawn.json")
      << R"({"kind": "atlas", "image": "Drawn_sheet.png", "imageWidth": 64, "imageHeight": 32,
            "sprites": [{"name": "card", "x": 2, "y": 2, "width": 40, "height": 28, "border": [8, 8, 8, 8]}]})";
  std::ofstream(later / "Atlas" / "Drawn_sheet.png") << "png";
  engine::Resources::AddFolder(later.Path());

  const auto atlas = engine::UIAtlas::Load("Atlas/Drawn");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Image(), "Drawn_sheet.png");
  // The path follows from the folder the JSON was read from, even though no image is there.
  EXPECT_EQ(atlas->ImageFile(), dir / "Atlas" / "Drawn_sheet.png");
  EXPECT_EQ(atlas->ImageWidth(), 64);
  ASSERT_NE(atlas->Find("card"), nullptr);
  // The card has a border of 8 on all four sides, which makes it sliced.
  EXPECT_TRUE(atlas->Find("card")->IsSliced());

  const auto sizesOnly = engine::UIAtlas::Load("Atlas/Main");
  ASSERT_NE(sizesOnly, nullptr);
  EXPECT_TRUE(sizesOnly->ImageFile().empty()) << "an atlas of sizes only has no image to look for";
  // The coin has a width and height but no x and y, so it has no place in an image.
  EXPECT_FALSE(sizesOnly->Find("coin")->placed);
}

TEST_F(AtlasResourceTest, MakePixelPerfectSizesTheSpriteToItsImageOrKeepsTheSize)
{
  auto* sprite = engine::GameObject::Create("Icon")->AddComponent<engine::UISprite>();
  sprite->atlas = "Atlas/Main";
  sprite->spriteName = "coin";
  EXPECT_TRUE(sprite->MakePixelPerfect());
  EXPECT_EQ(sprite->width, 48);
  EXPECT_EQ(sprite->height, 46);

  sprite->spriteName = "gem";
  EXPECT_FALSE(sprite->MakePixelPerfect());
  // The coin's 48 is still there: a failed call must leave the size alone and not reset it to 0.
  EXPECT_EQ(sprite->width, 48) << "an unknown sprite keeps the size";
  sprite->atlas = "Atlas/Gone";
  // The coin is a known name in the other atlas, so the missing atlas alone makes this call fail.
  sprite->spriteName = "coin";
  EXPECT_FALSE(sprite->MakePixelPerfect());
}

TEST_F(AtlasResourceTest, ASpriteWithoutASizeTakesItsImagesAndASetSideWins)
{
  auto* sprite = engine::GameObject::Create("Icon")->AddComponent<engine::UISprite>();
  sprite->atlas = "Atlas/Main";
  sprite->spriteName = "coin";
  EXPECT_EQ(sprite->Size(), (engine::Vector2{48, 46}));
  // Width is still 0 and comes from the image, while the set height replaces the image's 46.
  sprite->height = 10;
  EXPECT_EQ(sprite->Size(), (engine::Vector2{48, 10}));

  // 0 means not set, so both sides are looked up again, now for a sprite the atlas does not have.
  sprite->height = 0;
  sprite->spriteName = "gem";
  EXPECT_EQ(sprite->Size(), (engine::Vector2{0, 0}));
  // Asked a second time on purpose, to give the warning a chance to repeat.
  EXPECT_EQ(sprite->Size(), (engine::Vector2{0, 0}));
  int warnings = 0;
  for (const std::string& line : log.Lines()) {
    // Adds 1 for a line with the message and 0 for any other, so unrelated log lines do not count.
    warnings += line.find("sprite gem not in atlas Atlas/Main") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(warnings, 1) << "logged once, not every frame";
}

}  // namespace
