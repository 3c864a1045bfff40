/*
 * Checks how positions, bounds and pixel scale are worked out through a chain of nested
 * transforms, and how names of anchor points become fractions. The expected numbers can be
 * followed by hand, from the innermost widget outwards to the panel.
 */
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIRoot.h"
#include "support/UiWorld.h"

namespace {

using engine::UIGeometry;
using lumo::test::UiWorld;

struct UIGeometryTest : ::testing::Test, UiWorld {};

TEST_F(UIGeometryTest, PositionsAndBoxesFollowTheTransformsBetween)
{
  engine::GameObject* panel = Panel("Map", 0);
  engine::GameObject* target = engine::GameObject::Create("Target", panel);
  target->transform().localPosition = {100, 50, 0};
  target->transform().localScale = {2, 2, 1};
  engine::GameObject* turned = engine::GameObject::Create("Turned", target);
  turned->transform().localPosition = {10, 0, 0};
  turned->transform().localEulerAngles.z = 90;
  engine::UISprite* bar = Sprite(turned, "Bar", 40, 10, 5, 0);
  bar->pivot = "Left";

  const engine::Vector2 at = UIGeometry::PositionIn(*panel, bar->gameObject());
  EXPECT_NEAR(at.x, 120, 1e-4) << "100 + 2 x 10, then the turn sends the 5 upwards";
  EXPECT_NEAR(at.y, 60, 1e-4);

  // The bar spans x 5 to 45 and y -5 to 5 in its parent. The quarter turn makes that x -5 to 5 and
  // y 5 to 45; adding 10 to x, doubling, and adding (100, 50) gives 110 to 130 and 60 to 140.
  const UIGeometry::Box box = UIGeometry::BoundsIn(*panel, *target);
  EXPECT_NEAR(box.left, 110, 1e-4);
  EXPECT_NEAR(box.right, 130, 1e-4);
  EXPECT_NEAR(box.bottom, 60, 1e-4);
  EXPECT_NEAR(box.top, 140, 1e-4);
  EXPECT_TRUE(UIGeometry::ContentOf(*turned).Empty() == false);

  bar->gameObject().SetActive(false);
  EXPECT_TRUE(UIGeometry::BoundsIn(*panel, *target).Empty()) << "hidden widgets take no room";
}

TEST_F(UIGeometryTest, PixelsPerUnitComeFromTheRootAndTheScalesBelowIt)
{
  engine::GameObject* panel = Panel("Map", 0);
  panel->transform().localScale = {2, 2, 1};
  EXPECT_EQ(UIGeometry::PixelsPerUnit(*panel), (engine::Vector2{2, 2}));
  engine::Screen::SetSize({1920, 1080});
  EXPECT_EQ(UIGeometry::PixelsPerUnit(*panel), (engine::Vector2{3, 3})) << "720 units fill 1080 pixels";
  // With a width set too, the smaller scale wins: 1080 / 1280 is 0.84375 against 1920 / 720, and
  // the panel's own scale of 2 makes it 1.6875.
  engine::UIRoot::First()->manualWidth = 1280;
  engine::Screen::SetSize({1080, 1920});
  EXPECT_EQ(UIGeometry::PixelsPerUnit(*panel), (engine::Vector2{1.6875f, 1.6875f}))
      << "a root never wider than the screen: 1280 units fill 1080 pixels";
  EXPECT_EQ(UIGeometry::PointOf("BottomRight"), (engine::Vector2{1, 1}));
  // An unknown name falls back to the centre.
  EXPECT_EQ(UIGeometry::PointOf("Sideways"), (engine::Vector2{0.5f, 0.5f}));
}

}  // namespace
