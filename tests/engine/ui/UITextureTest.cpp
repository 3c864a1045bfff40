/*
 * Checks how a texture widget finds, shares and measures its picture, and how a sprite takes its
 * size from an atlas. The fixture writes real files into a temporary folder and makes it the one
 * place resources are looked up. Tests then name pictures by path without the extension and read
 * back pixels, sizes and log lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/canvas/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace {

// A 2 x 1 RGB image: (1, 2, 3), (4, 5, 6).
const std::vector<std::uint8_t> kPng2x1 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x66, 0x61, 0x65, 0x03, 0x00, 0x00, 0x3f,
    0x00, 0x16, 0x21, 0xba, 0xd4, 0x54, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

struct UITextureTest : ::testing::Test, lumo::test::EngineFixture {
  // The folder list is shared by the whole program, so it is emptied before this test's folder is
  // added; the destructor empties it again so that no later test searches here.
  UITextureTest()
  {
    std::filesystem::create_directories(dir / "Texture");
    std::ofstream(dir / "Texture" / "Dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng2x1.data()), static_cast<std::streamsize>(kPng2x1.size()));
    // This file exists but does not decode, which sets it apart from a name that has no file at
    // all.
    std::ofstream(dir / "Texture" / "Broken.png") << "not a picture";
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(dir.Path());
  }
  ~UITextureTest() override { engine::Resources::ClearFolders(); }

  engine::UITexture* Widget(const std::string& texture)
  {
    auto* widget = engine::GameObject::Create("Picture")->AddComponent<engine::UITexture>();
    widget->texture = texture;
    return widget;
  }

  // Members are destroyed after the destructor's body has run, so the folder is off the search
  // list before this object goes.
  lumo::test::TempDir dir;
};

TEST_F(UITextureTest, LoadsItsPngOnceForEveryWidgetAndTakesItsSize)
{
  engine::UITexture* first = Widget("Texture/Dot");
  engine::UITexture* second = Widget("Texture/Dot");
  ASSERT_NE(first->MainTexture(), nullptr);
  EXPECT_EQ(first->MainTexture(), second->MainTexture()) << "one shared copy";
  // Three channels in the file become four in memory, with an alpha of 255 added to each pixel.
  EXPECT_EQ(first->MainTexture()->Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  EXPECT_EQ(first->Size(), (engine::Vector2{2, 1}));
  EXPECT_EQ(engine::TextRenderer::Describe(first->gameObject())[0], "Picture <texture Texture/Dot>");
  // Only the height is set, so the width still comes from the picture.
  first->height = 30;
  EXPECT_EQ(first->Size(), (engine::Vector2{2, 30})) << "a set side wins";

  // A picture handed over directly replaces the named one: the name is cleared, and
  // MakePixelPerfect writes the new picture's width into the widget.
  auto image = std::make_shared<engine::Texture2D>(5, 7);
  second->SetTexture(image);
  EXPECT_TRUE(second->MakePixelPerfect());
  EXPECT_EQ(second->width, 5);
  EXPECT_TRUE(second->texture.empty());
}

TEST_F(UITextureTest, AMissingOrBrokenPictureShowsNothingAndIsLoggedOncePerName)
{
  std::vector<engine::UITexture*> widgets;
  // One name without a file, one whose file cannot be decoded, and one that climbs out of the
  // added folder: all end with no texture and a size of zero.
  for (const char* name : {"Texture/Gone", "Texture/Broken", "../Texture/Dot"}) {
    SCOPED_TRACE(name);
    engine::UITexture* widget = widgets.emplace_back(Widget(name));
    EXPECT_EQ(widget->MainTexture(), nullptr);
    EXPECT_EQ(widget->Size(), (engine::Vector2{0, 0}));
    EXPECT_FALSE(widget->MakePixelPerfect());
  }
  // Taken after the first round of failures, so any line logged by the second round would show as
  // a difference.
  const std::size_t errors = log.Errors().size();
  for (engine::UITexture* widget : widgets) {
    widget->Size();
  }
  EXPECT_EQ(log.Errors().size(), errors) << "a name that failed is not looked for again";
  EXPECT_TRUE(log.Contains("texture not found: Texture/Gone"));
  EXPECT_TRUE(log.Contains("texture Texture/Broken: "));
}

TEST_F(UITextureTest, ASpriteTakesItsSizeAfreshWhenItsAnchorsAreRefreshed)
{
  std::filesystem::create_directories(dir / "Atlas");
  // Each call overwrites the file. The stream is a temporary that closes at the end of the
  // statement, so the new width is on disk before the next line of the test runs.
  const auto atlas = [&](int width) {
    std::ofstream(dir / "Atlas" / "Park.json")
        << R"({"kind": "atlas", "sprites": [{"name": "clover", "width": )" << width << R"(, "height": 40}]})";
  };
  atlas(40);
  auto* sprite = engine::GameObject::Create("Clover")->AddComponent<engine::UISprite>();
  sprite->atlas = "Atlas/Park";
  sprite->spriteName = "clover";
  EXPECT_EQ(sprite->Size().x, 40);
  atlas(64);
  EXPECT_EQ(sprite->Size().x, 40) << "the atlas is read once";
  // Drops the size taken earlier: the sprite goes back to the atlas file and finds 64 instead of
  // 40.
  sprite->UpdateAnchors();
  EXPECT_EQ(sprite->Size().x, 64);
}

}  // namespace
