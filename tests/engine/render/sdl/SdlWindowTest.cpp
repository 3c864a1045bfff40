// The window itself: its title, size and renderer, and no window where no display answers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/BuildSettings.h"
#include "engine/core/EngineError.h"
#include "engine/render/sdl/SdlWindow.h"
#include "support/WindowWorld.h"

namespace {

TEST(SdlWindowTest, TheWindowIsTitledWithTheProductAndDrawsAtItsSizeInPixels)
{
  // The icon path is built on the second argument, the folder "/nowhere", which need not exist.
  // The JSON has no key for a font, so the default path is expected below.
  const auto settings = engine::WindowSettings::FromSettings(
      engine::BuildSettings::Parse(R"({"app.productName": "Lumo", "window.width": 800, "window.height": 600,
                                       "window.software": true, "window.videoDriver": "offscreen"})"),
      "/nowhere");
  EXPECT_EQ(settings.iconPath, std::filesystem::path("/nowhere/Resources/Texture/app_icon.png"));
  EXPECT_EQ(settings.fontPath, engine::WindowSettings::DefaultFontPath());
  engine::SdlWindow window(settings);
  EXPECT_STREQ(SDL_GetWindowTitle(window.Window()), "Lumo");
  EXPECT_TRUE(window.IsSoftware());
  EXPECT_EQ(window.PixelSize(), (engine::Vector2{800, 600}));
  EXPECT_EQ(window.PixelsPerPoint(), (engine::Vector2{1, 1}));
  EXPECT_NE(SDL_GetWindowFlags(window.Window()) & SDL_WINDOW_RESIZABLE, 0u);
  // The first window is still in scope here, so the second constructor has to throw.
  EXPECT_THROW(engine::SdlWindow second(settings), engine::EngineError) << "one window a process";
}

TEST(SdlWindowTest, WithoutADisplayNoWindowOpensAndSaysWhy)
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable that is set but empty counts as no display. GTEST_SKIP returns from the test
    // body, so the rest does not run on a desktop.
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      GTEST_SKIP() << "this machine has a display (" << name << ")";
    }
  }
  engine::WindowSettings settings = lumo::test::OffscreenWindow();
  // Without a driver name the settings no longer ask for a particular driver, and opening depends
  // on the machine's displays.
  settings.videoDriver.clear();
  try {
    engine::SdlWindow window(settings);
    ADD_FAILURE() << "a window opened on " << SDL_GetCurrentVideoDriver();
  } catch (const engine::EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("no window can be opened"), std::string::npos) << e.what();
  }
  // A constructor that throws gets no destructor call, so it has to shut down SDL video itself
  // before the error leaves it.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "nothing is left open";
}

}  // namespace
