/*
 * Checks which object a touch at a screen point lands on, across widget panels and canvases. A
 * table arranges one world per row and asks what is hit at the centre or at the row's own point;
 * the tests after it look at box edges, a turned widget and a layout gone stale. Hit lays the
 * engine out anew before it asks, so a test may move or disable things right up to that call. Its
 * answer keeps apart an object that hears the touch and one that merely blocks it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/UiWorld.h"
#include "engine/canvas/Text.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/HitTest.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UILabel.h"

namespace {

using lumo::test::UiWorld;

// The name of what hears a touch at `point`; "held by NAME" when what it lands on hears
// nothing of it, "" when it lands on nothing.
std::string Hit(engine::Engine& loop, engine::Vector2 point = UiWorld::kCentre)
{
  loop.UpdateLayout();
  const engine::HitResult hit = engine::HitTest::At(loop.Layout(), point);
  if (hit.target != nullptr) {
    return hit.target->Name();
  }
  return hit.topmost == nullptr ? "" : "held by " + hit.topmost->Name();
}

// A button of 200 x 100 in the middle of the screen, in a panel of depth 1.
struct TargetWorld : UiWorld {
  TargetWorld()
  {
    screen = Panel("Screen", 1);
    target = Button(screen, "Target", 200, 100);
  }
  engine::GameObject* screen = nullptr;
  engine::UIButton* target = nullptr;
};

// For the TEST_F cases, which share one arrangement. The table builds a TargetWorld per row itself
// and so uses plain TEST.
struct HitTestTest : ::testing::Test, TargetWorld {};

TEST(HitTestTable, WhatATouchAtTheCentreReaches)
{
  struct Case {
    const char* what;
    std::function<void(TargetWorld&)> arrange;
    const char* reached;
    // The centre, 640, 360, unless a row gives a point of its own as its last value.
    engine::Vector2 point = UiWorld::kCentre;
  };
  // Two rows share this arrangement and differ in the point they touch. The blocker has a collider
  // but no receiver, so at the centre it stops the touch and nobody hears it. The Yes button lies
  // 300 to the right, 890..990 x 335..385, one panel depth above the blocker, so 940, 360 reaches
  // it.
  const auto modal = [](TargetWorld& t) {
    engine::GameObject* blocker = t.Panel("Blocker", 49);
    auto* box = blocker->AddComponent<engine::BoxCollider>();
    box->width = 2000;
    box->height = 2000;
    UiWorld::Button(t.Panel("Dialog", 50), "Yes", 100, 50, 300, 0);
  };
  const Case cases[] = {
      {"the button alone", [](TargetWorld&) {}, "Target"},
      {"a shown wait panel covers the screen",
       [](TargetWorld& t) { UiWorld::Button(t.Panel("Wait", 60), "Wait", 2000, 2000); }, "Wait"},
      {"a hidden wait panel does not",
       [](TargetWorld& t) { UiWorld::Button(t.Panel("Wait", 60), "Wait", 2000, 2000)->gameObject().Parent()->SetActive(false); },
       "Target"},
      {"a disabled button lets the touch through to the one below",
       [](TargetWorld& t) {
         // Panel depth 0 puts this button under the target's panel of depth 1. It is reached only
         // if the disabled target does not hold the touch.
         UiWorld::Button(t.Panel("Back", 0), "Below", 400, 400);
         t.target->isEnabled = false;
       },
       "Below"},
      {"so does a button component that is switched off",
       [](TargetWorld& t) {
         UiWorld::Button(t.Panel("Back", 0), "Below", 400, 400);
         // SetEnabled switches the component itself off, while isEnabled in the row above is the
         // button's own flag. Both must let the touch through.
         t.target->SetEnabled(false);
       },
       "Below"},
      {"in one panel the higher widget depth wins over the later sibling",
       [](TargetWorld& t) {
         t.target->gameObject().GetComponent<engine::UISprite>()->depth = 5;
         // Shifted by 20 it spans 560..760 and still covers the centre, so both buttons compete
         // there. Depth 5 beats depth 1 although this one was added later.
         UiWorld::Button(t.screen, "Later", 200, 100, 20, 0, 1);
       },
       "Target"},
      {"a higher panel wins whatever the widget depths",
       [](TargetWorld& t) {
         // Panel depth is compared before widget depth: panel 2 with widget 0 beats panel 1 with
         // widget 50.
         t.target->gameObject().GetComponent<engine::UISprite>()->depth = 50;
         UiWorld::Button(t.Panel("Dialog", 2), "Dialog", 300, 200, 0, 0, 0);
       },
       "Dialog"},
      {"a plain sprite on top takes no touch",
       [](TargetWorld& t) { UiWorld::Sprite(t.Panel("Picture", 9), "Picture", 2000, 2000); }, "Target"},
      {"the modal blocker under a dialog catches touches for the panels below", modal, "held by Blocker"},
      {"the dialog above the blocker takes its own", modal, "Yes", {940, 360}},
      {"a canvas draws and takes touches over every panel",
       [](TargetWorld& t) {
         t.Panel("Top", 99);
         // Sorting order 0 is below the target's panel depth of 1, yet the canvas wins: the two
         // numbers are not weighed against each other.
         UiWorld::CanvasButton(UiWorld::CanvasRoot("Window", 0), "Login", 240, 70);
       },
       "Login"},
      {"of two canvases the higher sorting order wins",
       [](TargetWorld&) {
         // The canvas with order 300 is created first, so an answer that went by creation order
         // would give Login.
         UiWorld::CanvasButton(UiWorld::CanvasRoot("Tips", 300), "Tip", 240, 70);
         UiWorld::CanvasButton(UiWorld::CanvasRoot("Window", 100), "Login", 240, 70);
       },
       "Tip"},
      {"a canvas switched off shows nothing and takes no touch",
       [](TargetWorld&) { UiWorld::CanvasButton(UiWorld::CanvasRoot("Window", 0), "Login", 240, 70)->Parent()->GetComponent<engine::Canvas>()->SetEnabled(false); },
       "Target"},
      {"an image that is no raycast target lets the touch through",
       [](TargetWorld&) {
         engine::GameObject* shade = UiWorld::CanvasRoot("Shade", 0);
         shade->AddComponent<engine::Image>()->raycastTarget = false;
       },
       "Target"},
      {"a canvas image without a receiver holds the touch for nobody",
       [](TargetWorld&) { UiWorld::CanvasRoot("Shade", 0)->AddComponent<engine::Image>(); }, "held by Shade"},
      {"a label on a canvas button hands the touch to the button",
       [](TargetWorld&) {
         // The text is a child of the button and lies on top of it. The touch lands on the text,
         // which hears nothing, and goes to the parent that does.
         engine::GameObject* label =
             engine::GameObject::Create("Label", UiWorld::CanvasButton(UiWorld::CanvasRoot("Window", 0), "Login", 240, 70));
         label->AddComponent<engine::Text>()->text = "Log in";
       },
       "Login"},
      {"outside a clipping panel its buttons take nothing",
       [](TargetWorld& t) {
         engine::GameObject* list = t.Panel("List", 5);
         // The window is centred on 940 and spans 890..990. The row, set back by 300, spans
         // 240..1040 and so covers the centre of the screen, but that part of it is clipped away.
         list->transform().localPosition = {300, 0, 0};
         list->GetComponent<engine::UIPanel>()->clipWidth = 100;
         list->GetComponent<engine::UIPanel>()->clipHeight = 100;
         UiWorld::Button(list, "Row", 800, 50, -300, 0);
       },
       "Target"},
      {"a button whose collider is switched off takes no touch",
       [](TargetWorld& t) {
         // The collider has the same size as the button's widget. Once it is off, the touch must
         // not fall back on the widget's box, or Target would be hit instead of Below.
         auto* box = t.target->gameObject().AddComponent<engine::BoxCollider>();
         box->width = 200;
         box->height = 100;
         UiWorld::Button(t.Panel("Back", 0), "Below", 400, 400);
         box->SetEnabled(false);
       },
       "Below"},
      {"a scrolled clipping panel keeps its window where it was",
       [](TargetWorld& t) {
         engine::GameObject* list = t.Panel("List", 5);
         list->GetComponent<engine::UIPanel>()->clipWidth = 100;
         list->GetComponent<engine::UIPanel>()->clipHeight = 100;
         UiWorld::Button(list, "Row", 100, 50, 0, 0);
         // The content moved 300 to the right, the window 300 back: the row is out of it.
         list->transform().localPosition = {300, 0, 0};
         // The row now spans 890..990 and the window 590..690, so the two no longer meet.
         list->GetComponent<engine::UIPanel>()->clipOffset = {-300, 0};
       },
       "Target"},
      {"a button without a widget takes the box of its children",
       [](TargetWorld& t) {
         engine::GameObject* group = engine::GameObject::Create("Group", t.Panel("Menu", 3));
         // The group has no size of its own. Its label gives it the box in which it can be
         // touched.
         group->AddComponent<engine::UIButton>();
         engine::GameObject* label = engine::GameObject::Create("Label", group);
         label->AddComponent<engine::UILabel>()->text = "Menu";
       },
       "Group"},
  };
  for (const Case& c : cases) {
    // A new world for each row, so that nothing arranged for one is left over for the next.
    TargetWorld fresh;
    c.arrange(fresh);
    EXPECT_EQ(Hit(fresh.engine, c.point), c.reached) << c.what;
  }
}

// Left and top edges belong to the box, right and bottom ones do not, so two buttons set edge to
// edge never share a point.
TEST_F(HitTestTest, TouchesLandWithinTheBoxOnly)
{
  // The button spans 540..740 x 310..410: its right and bottom edges are outside.
  EXPECT_EQ(Hit(engine, {540, 310}), "Target");
  EXPECT_EQ(Hit(engine, {739.5f, 409.5f}), "Target");
  EXPECT_EQ(Hit(engine, {740, 360}), "");
  EXPECT_EQ(Hit(engine, {640, 410}), "");
}

TEST_F(HitTestTest, ATurnedWidgetTakesTouchesInItsTurnedBox)
{
  // A bar 400 x 20 from the middle of the screen to the upper right, as a route segment lies.
  engine::UIButton* bar = Button(Panel("Route", 5), "Bar", 400, 20);
  // With the pivot at its left end the bar starts at the centre of the screen and turns about that
  // point, not about its own middle.
  bar->gameObject().GetComponent<engine::UISprite>()->pivot = "Left";
  bar->gameObject().transform().localEulerAngles.z = 45;
  // Halfway along the bar is 200 units from its pivot, and 200 x cos 45 is about 141 on either
  // axis. Screen y grows downwards, hence the minus.
  EXPECT_EQ(Hit(engine, {640 + 141, 360 - 141}), "Bar") << "along the turned bar";
  EXPECT_EQ(Hit(engine, {640 + 300, 360}), "") << "where it would lie unturned";
  // The point is 150 across and 100 up, about 35 units from the bar's middle line, while the bar
  // reaches only 10 to either side of it.
  EXPECT_EQ(Hit(engine, {640 + 150, 360 - 100}), "") << "inside its upright bounds, beside the bar";
  engine.UpdateLayout();
  const engine::Vector2 centre = engine.Layout().Find(bar->gameObject())->TouchCentre();
  EXPECT_NEAR(centre.x, 640 + 141.42f, 0.01);
  EXPECT_NEAR(centre.y, 360 - 141.42f, 0.01);
}

TEST_F(HitTestTest, ALayoutOlderThanADestructionFindsTheSurvivors)
{
  Button(Panel("Wait", 60), "Wait", 2000, 2000);
  engine.UpdateLayout();
  const engine::ScreenLayout& before = engine.Layout();
  // No UpdateLayout may follow here: the old layout was made while the wait button covered the
  // target, and the hit test has to pass over what is gone.
  engine::DestroyImmediate(engine::GameObject::Find("Wait"));
  EXPECT_FALSE(before.IsCurrentFor(engine.Scenes()));
  const engine::HitResult hit = engine::HitTest::At(before, kCentre);
  ASSERT_NE(hit.target, nullptr);
  EXPECT_EQ(hit.target->Name(), "Target");
}

}  // namespace
