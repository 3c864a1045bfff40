/*
 * Checks tweens of alpha, position and scale by advancing engine time in fixed steps and reading
 * the tweened object. The first test builds its tweens from a template, whose finish operation
 * calls a method on a component of the parent; the others add them in code and use listeners.
 * Expected values follow from elapsed time, duration and curve, so changing a step count means
 * working them out again. A tween that arrives switches itself off, and several tests rely on that
 * to tell arriving from merely being at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Template.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"

namespace {

// What a template's finish operation reaches: a tile above the tweened icon.
class Tile : public engine::Component {
public:
  // Counts the calls, so a finish operation that ran twice would be noticed.
  int resets = 0;
  void Reset() { ++resets; }
  const engine::MethodTable& Methods() const override
  {
    // The string is the name the template's "Tile.Reset" refers to.
    static const auto table = engine::MethodTable::Of<Tile>({{"Reset", &Tile::Reset}});
    return table;
  }
};

struct UITweenerTest : ::testing::Test, lumo::test::EngineFixture {
  UITweenerTest()
  {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Instance().Register<Tile>("Tile");
  }

  // Frames of 0.1 s of engine time.
  void Seconds(int tenths)
  {
    // The argument counts tenths of a second: Seconds(5) advances 0.5 s, not 5.
    for (int i = 0; i < tenths; ++i) {
      engine.Advance(0.1);
    }
  }

  engine::UISprite* Icon()
  {
    // Created without a parent, so the local position read by the tests is the tween's value
    // alone.
    auto* sprite = engine::GameObject::Create("Icon")->AddComponent<engine::UISprite>();
    sprite->width = sprite->height = 10;
    return sprite;
  }
};

TEST_F(UITweenerTest, TemplatesGiveCurvesDurationsStylesAndTheFinishOperation)
{
  engine::GameObject* tile = engine::Template::Parse(R"({
    "name": "Tile", "components": [ { "type": "Tile" } ],
    "children": [ { "name": "Icon", "components": [
      { "type": "UISprite", "props": { "width": 40, "height": 40 } },
      { "type": "TweenAlpha", "props": { "from": 1, "to": 0, "duration": 1, "curve": "EaseIn" } },
      { "type": "TweenPosition", "props": { "from": [0, 50, 0], "to": [0, 150, 0], "duration": 1,
                                             "onFinished": "Tile.Reset" } },
      { "type": "TweenScale", "props": { "from": [1, 1, 1], "to": [2, 2, 2], "duration": 0.5,
                                          "style": "PingPong" } } ] } ] })",
                                                   "tile")
                                 ->Instantiate();
  engine::GameObject* icon = tile->FindChild("Icon");
  // At 0.5 s the alpha is 1 - 0.25 = 0.75, the position 50 + 0.5 * 100 = 100, and the scale has
  // used up its 0.5 s lap and stands at 2.
  Seconds(5);
  EXPECT_NEAR(icon->GetComponent<engine::UISprite>()->color.a, 0.75f, 1e-3) << "ease-in: a quarter of the way";
  EXPECT_NEAR(icon->transform().localPosition.y, 100, 1e-3) << "linear: half the way";
  EXPECT_NEAR(icon->transform().localScale.x, 2, 1e-3) << "ping-pong: at the far end after one lap";

  Seconds(5);
  // Compared exactly, unlike the values on the way: an arrived tween sits on its end value with no
  // rounding left over.
  EXPECT_EQ(icon->transform().localPosition, (engine::Vector3{0, 150, 0}));
  EXPECT_NEAR(icon->transform().localScale.x, 1, 1e-3) << "and back at the start after the lap back";
  EXPECT_EQ(tile->GetComponent<Tile>()->resets, 1);
  EXPECT_FALSE(icon->GetComponent<engine::TweenPosition>()->enabled());
  // Two more seconds are four further laps for the scale, while the position tween, now off, must
  // stay silent.
  Seconds(20);
  EXPECT_EQ(tile->GetComponent<Tile>()->resets, 1) << "an arrived tween is told once";
  EXPECT_TRUE(icon->GetComponent<engine::TweenScale>()->enabled()) << "a ping-pong never arrives";
  EXPECT_FALSE(icon->GetComponent<engine::TweenScale>()->IsFinished());
}

TEST_F(UITweenerTest, OffHoldsOnGoesOnResetStartsOverAndAnArrivedTweenSwitchedOnArrivesAgain)
{
  engine::UISprite* icon = Icon();
  auto* tween = icon->gameObject().AddComponent<engine::TweenPosition>();
  // Only the end is set. The defaults start at zero and run linearly for 1 s, so 0.3 s gives 30 of
  // 100.
  tween->to = {100, 0, 0};
  int finished = 0;
  tween->AddOnFinished([&] { ++finished; });

  Seconds(3);
  EXPECT_NEAR(icon->transform().localPosition.x, 30, 1e-3);
  // Time spent off does not count: 0.3 s before and 0.2 s after make 0.5 s, hence 50 and not 80.
  tween->SetEnabled(false);
  Seconds(3);
  EXPECT_NEAR(icon->transform().localPosition.x, 30, 1e-3) << "off: held where it was";
  tween->SetEnabled(true);
  Seconds(2);
  EXPECT_NEAR(icon->transform().localPosition.x, 50, 1e-3) << "on: goes on from there";

  tween->ResetToBeginning();
  EXPECT_EQ(icon->transform().localPosition.x, 0) << "the start value at once";
  Seconds(10);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tween->enabled());

  // Progress is still at the end after arriving, so the next frame finishes again. Play differs in
  // that it goes back to the start as well as switching on.
  tween->SetEnabled(true);
  Seconds(1);
  EXPECT_EQ(finished, 2) << "switched on without a reset, it arrives again at once";
  EXPECT_EQ(icon->transform().localPosition.x, 100);

  tween->Play();
  EXPECT_TRUE(tween->enabled());
  EXPECT_EQ(icon->transform().localPosition.x, 0);
  Seconds(5);
  EXPECT_NEAR(icon->transform().localPosition.x, 50, 1e-3);
  EXPECT_EQ(finished, 2);
}

TEST_F(UITweenerTest, AListenerMayPlayTheTweenAgainAndTheDelayCountsFromEachStart)
{
  engine::UISprite* icon = Icon();
  auto* tween = icon->gameObject().AddComponent<engine::TweenPosition>();
  tween->to = {10, 0, 0};
  tween->duration = 0.5f;
  tween->delay = 0.3f;
  std::vector<float> arrivals;
  tween->AddOnFinished([&] {
    // The position is read before Play, which puts the icon back at the start; read afterwards it
    // would be 0 instead of 10.
    arrivals.push_back(icon->transform().localPosition.x);
    // The arrival just stored is counted, so Play follows the first and second arrivals and the
    // third ends it.
    if (arrivals.size() < 3) {
      tween->Play();
    }
  });
  Seconds(2);
  EXPECT_EQ(icon->transform().localPosition.x, 0) << "still in its delay";
  // A round takes 0.3 s of delay and 0.5 s of movement. Three rounds need about 2.4 s, well within
  // the 3.2 s run in total.
  Seconds(30);
  EXPECT_EQ(arrivals, (std::vector<float>{10, 10, 10}));
  EXPECT_FALSE(tween->enabled()) << "not played after the third";
}

TEST_F(UITweenerTest, AlphaFadesTheWidgetOrElseThePanelWithinZeroToOne)
{
  engine::UISprite* icon = Icon();
  engine::TweenAlpha::Begin(icon->gameObject(), 1, 0, engine::TweenCurve::EaseOutBack);
  // The overshoot lies in the middle of the movement, so the lowest value is followed frame by
  // frame; the final alpha alone would not show it.
  float lowest = 1;
  for (int i = 0; i < 12; ++i) {
    engine.Advance(0.1);
    lowest = std::min(lowest, icon->color.a);
  }
  EXPECT_EQ(lowest, 0) << "the overshoot stops at 0";
  EXPECT_EQ(icon->color.a, 0);

  engine::GameObject* group = engine::GameObject::Create("Group");
  auto* panel = group->AddComponent<engine::UIPanel>();
  panel->alpha = 0.5f;
  auto* fade = engine::TweenAlpha::Begin(*group, 1, 1);
  EXPECT_EQ(fade->from, 0.5f) << "starts from the panel's alpha";
  // Half of the 1 s fade from 0.5 to 1: 0.5 + 0.5 * 0.5 = 0.75.
  Seconds(5);
  EXPECT_NEAR(panel->alpha, 0.75f, 1e-3);

  engine::GameObject* bare = engine::GameObject::Create("Bare");
  engine::TweenAlpha::Begin(*bare, 1, 0);
  // Several frames run, so a message written per frame would be counted more than once.
  Seconds(3);
  const auto& lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("no widget or panel to fade") != std::string::npos; }),
            1)
      << "logged once";
}

}  // namespace
