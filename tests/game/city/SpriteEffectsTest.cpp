// The sprite mask's rectangle on the atlas material, and the colour check.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UIMaterial.h"
#include "engine/ui/UISprite.h"
#include "game/city/TestNib.h"
#include "game/city/UImaskNib.h"
#include "game/core/Debuger.h"
#include "support/GameFixture.h"

namespace {

// Each test gets its own small sheet of three sprites, described only by the JSON: the image sizes
// are read from there, and no picture is written.
struct SpriteEffectsTest : ::testing::Test, lumo::test::GameFixture {
  SpriteEffectsTest()
  {
    std::filesystem::create_directories(dir / "res" / "Atlas");
    std::ofstream(dir / "res" / "Atlas" / "Sheet.json")
        << R"({ "kind": "atlas", "image": "Sheet.png", "imageWidth": 512, "imageHeight": 256,
                "sprites": [ { "name": "mask", "x": 100, "y": 50, "width": 64, "height": 32 },
                             { "name": "corner", "x": 0, "y": 0, "width": 256, "height": 256 },
                             { "name": "loose", "width": 10, "height": 10 } ] })";
    engine::Resources::AddFolder(dir / "res");
    // The atlas materials are shared by the whole process, so they are reset before and after each
    // test; otherwise a rectangle set by one test would still be found by the next.
    engine::UIMaterial::ResetAll();
    Debuger::EnableLog = true;
  }
  ~SpriteEffectsTest() override { engine::UIMaterial::ResetAll(); }

  // A sprite of the sheet with a mask on it; the mask takes its rectangle as it is made.
  static UImaskNib* Masked(const std::string& sprite)
  {
    engine::GameObject* object = engine::GameObject::Create(sprite);
    auto* widget = object->AddComponent<engine::UISprite>();
    widget->atlas = "Atlas/Sheet";
    widget->spriteName = sprite;
    // The mask must be added last, since it reads the atlas and the sprite name the moment it is
    // made.
    return object->AddComponent<UImaskNib>();
  }

  static std::optional<float> Property(const char* name)
  {
    // Empty until something has set the property, which is how the tests tell "not set" from zero.
    return engine::UIMaterial::ForAtlas("Atlas/Sheet").GetFloat(name);
  }
};

TEST_F(SpriteEffectsTest, TheMaskHandsItsRectangleOnTheSheetToTheAtlasMaterialEveryFrame)
{
  const UImaskNib* mask = Masked("mask");
  // With the 512 by 256 sheet, the width rate is 0.125, the x offset about 0.195, the height rate
  // 0.125 and the y offset 82 / 256, about 0.32.
  EXPECT_FLOAT_EQ(mask->wr, 64.0f / 512);
  EXPECT_FLOAT_EQ(mask->offX, 100.0f / 512);
  EXPECT_FLOAT_EQ(mask->hr, 32.0f / 256);
  EXPECT_FLOAT_EQ(mask->offY, (50.0f + 32) / 256) << "the lower edge, from the top";
  EXPECT_FALSE(Property(UImaskNib::kWidthRate)) << "set by the frame step";
  Frames(1);
  EXPECT_EQ(Property(UImaskNib::kWidthRate), mask->wr);
  EXPECT_EQ(Property(UImaskNib::kHeightRate), mask->hr);
  EXPECT_EQ(Property(UImaskNib::kXOffset), mask->offX);
  EXPECT_EQ(Property(UImaskNib::kYOffset), mask->offY);

  // One material for the atlas: the mask that steps last in a frame stands.
  const UImaskNib* corner = Masked("corner");
  // Both masks step in this frame and write the same properties. The corner mask was made later
  // and its values stand: a width rate of 256 / 512 = 0.5 and a lower edge of (0 + 256) / 256 = 1.
  Frames(1);
  EXPECT_EQ(Property(UImaskNib::kWidthRate), corner->wr);
  EXPECT_FLOAT_EQ(*Property(UImaskNib::kYOffset), 1.0f);
}

TEST_F(SpriteEffectsTest, ASpriteWithoutAPlaceOnTheSheetSetsNothing)
{
  // This sprite has a size but no x or y in the sheet. The mask logs that and leaves the material
  // untouched, even after two frames.
  Masked("loose");
  Frames(2);
  EXPECT_TRUE(log.Contains("sprite loose has no place on an image of Atlas/Sheet"));
  EXPECT_FALSE(Property(UImaskNib::kWidthRate));
}

TEST_F(SpriteEffectsTest, TheColourCheckTintsItsSpriteWhenItStartsAndLogsTheColour)
{
  engine::GameObject* object = engine::GameObject::Create("Check");
  auto* sprite = object->AddComponent<engine::UISprite>();
  object->AddComponent<TestNib>();
  // Adding the component changes nothing yet; the tint comes with the first frame, when the
  // component starts.
  EXPECT_EQ(sprite->color, engine::Color::White());
  Frames(1);
  EXPECT_EQ(sprite->color, (engine::Color{0.15f, 0.8f, 0.5f, 1.0f}));
  // The logged colour has three decimals for each channel, so 0.15 reads 0.150.
  EXPECT_TRUE(log.Contains("RGBA(0.150, 0.800, 0.500, 1.000)"));
}

}  // namespace
