/*
 * Follows a panel's content as a spring pulls it to a target position, and checks that the panel's
 * clip window stays put on the screen. Each test starts a spring on the same map panel, runs
 * frames, then reads the object's local position and the panel's clip offset. The cases cover
 * arrival, different frame rates, a change of target on the way, stopping and zero strength.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIPanel.h"
#include "support/UiWorld.h"

namespace {

using engine::Vector3;
using lumo::test::UiWorld;

struct SpringPanelTest : ::testing::Test, UiWorld {
  SpringPanelTest()
  {
    map = Panel("Map", 1);
    auto* clip = map->GetComponent<engine::UIPanel>();
    clip->clipWidth = 1280;
    clip->clipHeight = 720;
  }
  engine::UIPanel& Clip() const { return *map->GetComponent<engine::UIPanel>(); }
  Vector3 At() const { return map->transform().localPosition; }

  engine::GameObject* map = nullptr;
};

TEST_F(SpringPanelTest, MovesTheContentTowardsTheTargetWhileTheWindowStays)
{
  int finished = 0;
  engine::SpringPanel* spring = engine::SpringPanel::Begin(*map, {3000, -2000, 0}, 13);
  spring->onFinished = [&] { ++finished; };
  Frames(1);
  // One frame of 1/45 s at strength 13 covers 1 - e^(-13/45) of the way.
  const float share = 1 - std::exp(-13.0f / 45);
  EXPECT_NEAR(At().x, 3000 * share, 0.5);
  EXPECT_NEAR(At().y, -2000 * share, 0.5);
  // The offset is counted from the content, so it has to change by the opposite of the content's
  // movement.
  EXPECT_NEAR(Clip().clipOffset.x, -At().x, 1e-3) << "the window stays where it is on the screen";
  EXPECT_NEAR(Clip().clipOffset.y, -At().y, 1e-3);

  Frames(60);
  // Covering a share of the rest each frame never quite arrives by itself. The exact comparison
  // holds because the spring sets the target at the end.
  EXPECT_EQ(At(), (Vector3{3000, -2000, 0})) << "lands on the target exactly";
  EXPECT_FALSE(spring->enabled());
  EXPECT_EQ(finished, 1);
  Frames(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(SpringPanelTest, TheWayCoveredDoesNotHangOnTheFrameRate)
{
  engine::SpringPanel::Begin(*map, {1000, 0, 0}, 8);
  engine.RunFrames(10, 1.0 / 60);  // a sixth of a second, in ten frames
  const float smooth = At().x;
  // The spring moves both values, so both go back to zero for the second run to start where the
  // first did.
  map->transform().localPosition = {};
  Clip().clipOffset = {};
  engine::SpringPanel::Begin(*map, {1000, 0, 0}, 8);
  engine.RunFrames(5, 1.0 / 30);  // the same time, in five
  // Both runs last 1/6 s. At strength 8 they cover 1 - e^(-8/6), about 0.736 of the way, so x is
  // near 736 in each.
  EXPECT_NEAR(At().x, smooth, 0.5);
}

TEST_F(SpringPanelTest, ANewSpringTurnsTheOldOneAndStopHoldsIt)
{
  int firstFinished = 0;
  engine::SpringPanel* spring = engine::SpringPanel::Begin(*map, {500, 0, 0}, 10);
  spring->onFinished = [&] { ++firstFinished; };
  Frames(2);
  EXPECT_EQ(engine::SpringPanel::Begin(*map, {-500, 0, 0}, 10), spring) << "one spring per object";
  Frames(90);
  EXPECT_EQ(At().x, -500);
  // The same spring did arrive at -500, so the second Begin must have dropped the callback set for
  // the first target.
  EXPECT_EQ(firstFinished, 0) << "the first journey never arrived";

  engine::SpringPanel::Begin(*map, {0, 0, 0}, 10);
  Frames(2);
  engine::SpringPanel::Stop(*map);
  // Two frames leave the content between -500 and 0, so a spring still running would show as a
  // change.
  const float held = At().x;
  Frames(10);
  EXPECT_EQ(At().x, held);

  engine::SpringPanel::Begin(*map, {100, 0, 0}, 0);
  Frames(5);
  EXPECT_EQ(At().x, held) << "no strength, no movement";
  EXPECT_TRUE(log.Contains("has no strength"));
}

}  // namespace
