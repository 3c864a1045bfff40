/*
 * Checks where the screen size comes from and how a canvas scaler turns that size into a scale
 * factor. Both depend on state shared by the whole process, the size set on the screen and the
 * installed services, so a test that changes either relies on the fixture's destructor to undo it.
 * The scaler test sets the screen size itself and so needs no settings.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas/CanvasScaler.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/device/Screen.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "support/TestSupport.h"

namespace {

struct CanvasScalerTest : ::testing::Test, lumo::test::EngineFixture {
  // Runs before the members are destroyed, so the services, whose preference store was given a
  // path under dir, are reset while that folder still exists.
  ~CanvasScalerTest() override
  {
    engine::Screen::ResetSize();
    engine::Services::Reset();
  }

  void InstallSettings(const char* json)
  {
    engine::Services::SetFolders(
        std::make_unique<engine::Folders>(dir / "assets", dir / "data", dir / "cache"));
    engine::Services::SetSettings(
        std::make_unique<engine::BuildSettings>(engine::BuildSettings::Parse(json)));
    std::filesystem::create_directories(dir / "data");
    engine::Services::SetPreferences(
        std::make_unique<engine::PreferenceStore>(dir / "data" / "prefs.sqlite"));
  }

  lumo::test::TempDir dir;
};

TEST_F(CanvasScalerTest, ScreenSizeComesFromTheSettingSetOrTheDesktopDefault)
{
  engine::Services::Reset();
  EXPECT_EQ(engine::Screen::Size(), (engine::Vector2{1280, 720})) << "no settings yet";

  InstallSettings(R"({"screen.width": 750, "screen.height": 1334})");
  EXPECT_EQ(engine::Screen::Size(), (engine::Vector2{750, 1334}));

  engine::Screen::SetSize({1080, 1920});
  EXPECT_EQ(engine::Screen::Size(), (engine::Vector2{1080, 1920})) << "a set size wins";
  engine::Screen::ResetSize();
  EXPECT_EQ(engine::Screen::Size(), (engine::Vector2{750, 1334}));
}

TEST_F(CanvasScalerTest, ScaleFactorMatchesWidthHeightOrABlend)
{
  auto* scaler = engine::GameObject::Create("Window")->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  engine::Screen::SetSize({1440, 1280});
  struct Case {
    float match;
    float factor;
  };
  // Width gives 1440 / 720 = 2 and height 1280 / 1280 = 1. Halfway is 2^0.5 * 1^0.5 = 1.414, a
  // blend of powers and not the plain mean 1.5.
  const Case cases[] = {{0, 2}, {1, 1}, {0.5f, 1.41421356f}};
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ScaleFactor(), c.factor, 1e-5) << c.match;
  }
  scaler->referenceResolution = {0, 0};
  EXPECT_FLOAT_EQ(scaler->ScaleFactor(), 1) << "a zero reference does not divide by zero";
}

}  // namespace
