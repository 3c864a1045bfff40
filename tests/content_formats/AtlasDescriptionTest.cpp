/*
 * Pins how AtlasDescription reads, writes and refuses atlas JSON. One test parses a full
 * description and one that has sizes only, one sends descriptions through ToJson and back through
 * Parse, and one feeds Parse a table of bad texts. Each bad text must raise a FormatError whose
 * message holds the row's fragment and whose subject is the label passed as Parse's second
 * argument.
 */
#include "content_formats/AtlasDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "FormatTestSupport.h"

namespace content {
namespace {

using test::CatchFormatError;

TEST(AtlasDescriptionTest, ReadsTheImagePlacesAndBordersAndSizesOnlyDescriptionsStayValid)
{
  // The sprites take three shapes: placed without a border, placed with one, and size only. "card"
  // ends exactly on the image's edges (50 + 78 = 128, 2 + 62 = 64), so this also proves that
  // touching the edge is allowed.
  const auto atlas = AtlasDescription::Parse(R"({
    "kind": "atlas", "image": "Main_sheet.png", "imageWidth": 128, "imageHeight": 64,
    "sprites": [
      { "name": "coin", "x": 0, "y": 0, "width": 48, "height": 46 },
      { "name": "card", "x": 50, "y": 2, "width": 78, "height": 62, "border": [10, 12, 14, 16] },
      { "name": "later", "width": 20, "height": 20 }
    ] })",
                                             "atlas T");
  EXPECT_EQ(atlas.image, "Main_sheet.png");
  EXPECT_EQ(atlas.imageWidth, 128);
  ASSERT_EQ(atlas.sprites.size(), 3u);
  EXPECT_TRUE(atlas.sprites[0].placed);
  EXPECT_FALSE(atlas.sprites[0].IsSliced());
  // Four different numbers, so two sides swapped by the parser would show.
  EXPECT_EQ(atlas.Find("card")->border, (AtlasBorder{10, 12, 14, 16}));
  EXPECT_EQ(atlas.Find("card")->x, 50);
  EXPECT_FALSE(atlas.Find("later")->placed) << "a sprite without x/y has a size only";
  EXPECT_EQ(atlas.Find("none"), nullptr);

  const auto old = AtlasDescription::Parse(R"({"kind": "atlas", "sprites": [{"name": "a", "width": 3, "height": 4}]})",
                                           "atlas Old");
  EXPECT_TRUE(old.image.empty());
  EXPECT_EQ(old.imageWidth, 0);
  EXPECT_FALSE(old.sprites[0].placed);
}

TEST(AtlasDescriptionTest, WritesWhatItReadsBackEqual)
{
  AtlasDescription atlas;
  atlas.image = "A_sheet.png";
  atlas.imageWidth = 64;
  atlas.imageHeight = 32;
  atlas.sprites.push_back({"dot", 4, 4, true, 2, 2, {}});
  // ToJson has to escape these quotes, or the name would end early and the text would not parse
  // back.
  atlas.sprites.push_back({"frame \"quoted\"", 40, 28, true, 10, 2, {8, 8, 8, 8}});
  // Larger than the 64 by 32 image on purpose: a sprite without a place is not held against the
  // image's edges.
  atlas.sprites.push_back({"placeholder", 90, 90, false, 0, 0, {}});
  EXPECT_EQ(AtlasDescription::Parse(atlas.ToJson(), "written"), atlas);
  // Parse refuses an empty "image", so ToJson must leave that key out when there is no image for
  // this to pass.
  EXPECT_EQ(AtlasDescription::Parse(AtlasDescription{}.ToJson(), "empty"), AtlasDescription{});
}

TEST(AtlasDescriptionTest, RefusesWhatABackEndCouldNotDrawSafely)
{
  struct Case {
    const char* text;
    const char* fault;
  };
  // Sums decide some rows: x 4 + width 5 = 9 leaves an image 8 wide, and border entries 5 and 4,
  // each below the sprite's 8, fail because together they make 9. The border entry 9 is too much
  // by itself.
  const Case cases[] = {
      {R"({"kind": "atlas", "image": "../outside.png", "sprites": []})", "\"image\""},
      {R"({"kind": "atlas", "image": "sub/a.png", "sprites": []})", "\"image\""},
      {R"({"kind": "atlas", "image": ".hidden.png", "sprites": []})", "\"image\""},
      {R"({"kind": "atlas", "image": "", "sprites": []})", "\"image\""},
      {R"({"kind": "atlas", "image": 7, "sprites": []})", "\"image\""},
      // A size of an image that is not there, or half a size.
      {R"({"kind": "atlas", "imageWidth": 8, "imageHeight": 8, "sprites": []})", "come together"},
      {R"({"kind": "atlas", "image": "a.png", "imageWidth": 8, "sprites": []})", "come together"},
      {R"({"kind": "atlas", "image": "a.png", "imageWidth": 0, "imageHeight": 8, "sprites": []})", "\"imageWidth\""},
      {R"({"kind": "atlas", "image": "a.png", "imageWidth": 9000, "imageHeight": 8, "sprites": []})",
       "\"imageWidth\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "x": 1, "width": 2, "height": 2}]})", "come together"},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "x": -1, "y": 0, "width": 2, "height": 2}]})", "\"x\""},
      {R"({"kind": "atlas", "image": "a.png", "imageWidth": 8, "imageHeight": 8,
           "sprites": [{"name": "a", "x": 4, "y": 0, "width": 5, "height": 2}]})",
       "leaves the image"},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 8, "height": 8, "border": [1, 2, 3]}]})", "\"border\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 8, "height": 8, "border": [1, 2, 3, -4]}]})",
       "\"border\""},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 8, "height": 8, "border": [5, 0, 4, 0]}]})",
       "wider or taller"},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 8, "height": 8, "border": [0, 9, 0, 0]}]})",
       "wider or taller"},
      {R"({"kind": "atlas", "sprites": [{"name": "a", "width": 1, "height": 1}, {"name": "a", "width": 1, "height": 1}]})",
       "used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FormatError error = CatchFormatError([&] { AtlasDescription::Parse(c.text, "atlas T"); });
    EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    EXPECT_EQ(error.Subject(), "atlas T");
  }
}

}  // namespace
}  // namespace content
