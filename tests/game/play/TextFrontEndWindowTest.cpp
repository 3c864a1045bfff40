// The text front end's commands beside a window: scripts drive it, `shot` keeps what it shows.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/sdl/WindowFrontEnd.h"
#include "game/play/TextFrontEnd.h"
#include "support/TestSupport.h"
#include "support/WindowWorld.h"

namespace {

// A window with a tile and a button named Go, with the text front end running beside the window's
// own. The text front end writes to a temporary file that the destructor closes.
struct TextFrontEndWindowTest : ::testing::Test, lumo::test::WindowWorld {
  TextFrontEndWindowTest()
  {
    engine::UISprite* tile = Sprite(Panel("Panel", 0), "Tile", 200, 100);
    tile->spriteName = "white";
    Button(tile->gameObject().Parent(), "Go", 100, 40, 0, -200);
  }
  ~TextFrontEndWindowTest() override { std::fclose(out); }

  std::string Printed()
  {
    // The stream is used for both writing and reading, so it is flushed and rewound before
    // reading. Reading on to the end leaves the position there, and the front end's next output is
    // appended.
    std::fflush(out);
    std::string printed;
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
      printed += static_cast<char>(c);
    }
    return printed;
  }

  std::FILE* out = std::tmpfile();
  TextFrontEnd text{engine, out};
  lumo::test::TempDir dir;
};

TEST_F(TextFrontEndWindowTest, AShotSavesTheNextFrameTheWindowShowsAndShowKeepsItsPlaces)
{
  EXPECT_EQ(engine.Renderer(), &front.Renderer()) << "the window keeps drawing";
  const std::filesystem::path file = dir / "screen.png";
  text.AddScriptLines({"shot " + file.string(), "show Go"});
  // The show command is queued behind the shot, so the button's line in the output means both have
  // run. Five frames are the limit, and a missing file then fails with the printed text.
  for (int frame = 0; frame < 5 && Printed().find("Go") == std::string::npos; ++frame) {
    Frames(1);
    text.AfterFrame();
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << Printed();
  SDL_Surface* saved = IMG_Load(file.string().c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 1280);
  SDL_FreeSurface(saved);
  EXPECT_NE(Printed().find("shot: " + file.string()), std::string::npos);
  // The place is the button's top left corner: 1280 / 2 - 100 / 2 = 590 across, and 360 + 200 - 40
  // / 2 = 540 down, as a y of -200 lies below the middle.
  EXPECT_NE(Printed().find("@590,540 100x40"), std::string::npos) << Printed();
}

}  // namespace
