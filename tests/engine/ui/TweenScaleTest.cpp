/*
 * Checks the easing curves on their own, then a scale tween that uses them on an object. A curve
 * maps a time factor to a share of the way, and the tween applies that share to the object's local
 * scale as engine time advances. The tests also cover the tween's end, its reuse by a second
 * Begin, and its death with the object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/TweenCurve.h"
#include "engine/ui/TweenScale.h"
#include "support/EngineFixture.h"

namespace {

TEST(TweenCurveTest, EveryCurveRunsFromZeroToOneAndEaseOutBackOvershoots)
{
  for (auto curve : {engine::TweenCurve::Linear, engine::TweenCurve::EaseIn, engine::TweenCurve::EaseOut,
                     engine::TweenCurve::EaseInOut, engine::TweenCurve::EaseOutBack}) {
    SCOPED_TRACE(static_cast<int>(curve));
    EXPECT_NEAR(engine::EvaluateCurve(curve, 0), 0, 1e-6);
    EXPECT_NEAR(engine::EvaluateCurve(curve, 1), 1, 1e-6);
    EXPECT_NEAR(engine::EvaluateCurve(curve, 2), 1, 1e-6) << "factors are clamped";
  }
  float peak = 0;
  // Sampling in steps of 0.01 finds the top of the curve closely enough for the bounds below: the
  // overshoot must lie between 5 and 15 percent.
  for (int i = 0; i <= 100; ++i) {
    peak =
        std::max(peak, engine::EvaluateCurve(engine::TweenCurve::EaseOutBack, static_cast<float>(i) / 100));
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
  EXPECT_EQ(engine::CurveFromName("EaseOutBack"), engine::TweenCurve::EaseOutBack);
  EXPECT_EQ(engine::CurveFromName("Bounce"), std::nullopt);
}

struct TweenScaleTest : ::testing::Test, lumo::test::EngineFixture {};

TEST_F(TweenScaleTest, ScalesOverItsDurationOnEngineTimeThenStops)
{
  engine::GameObject* box = engine::GameObject::Create("Box");
  box->transform().localScale = {0, 0, 0};
  engine::TweenScale* tween =
      engine::TweenScale::Begin(*box, 0.5f, {1, 1, 1}, engine::TweenCurve::EaseOutBack);
  float peak = 0;
  // 30 steps of 0.05 s are 1.5 s, three times the duration, so the tween has long finished when
  // the loop ends.
  for (int i = 0; i < 30; ++i) {
    engine.Advance(0.05);
    peak = std::max(peak, box->transform().localScale.x);
  }
  EXPECT_GT(peak, 1.0f) << "a short overshoot";
  // Compared exactly, so the last step has to land on the target with no trace of the overshoot or
  // of rounding.
  EXPECT_EQ(box->transform().localScale, (engine::Vector3{1, 1, 1}));
  EXPECT_FALSE(tween->enabled());

  box->transform().localScale = {2, 2, 2};
  // The first tween is finished and disabled by now, yet Begin has to return that same component.
  EXPECT_EQ(engine::TweenScale::Begin(*box, 0.5f, {1, 1, 1}), tween) << "the object's tween is reused";
  EXPECT_EQ(box->transform().localScale, (engine::Vector3{2, 2, 2})) << "starts from the current scale";
}

TEST_F(TweenScaleTest, DiesWithItsObject)
{
  engine::GameObject* box = engine::GameObject::Create("Box");
  // A Ref can still be asked after the component is gone and then reads as false. A plain pointer
  // could not be tested that way.
  engine::Ref<engine::TweenScale> tween = engine::TweenScale::Begin(*box, 1, {3, 3, 3});
  engine::Destroy(box);
  Frames(2);
  EXPECT_FALSE(tween);
}

}  // namespace
