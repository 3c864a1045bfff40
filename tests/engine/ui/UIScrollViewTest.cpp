#include <gtest/gtest.h>

#include <string>

#include "engine/input/HitTest.h"
#include "engine/input/TouchInput.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "support/UiWorld.h"

namespace {

using engine::Vector2;
using lumo::test::UiWorld;

// A list of rows 400 x 100 in a window of 400 x 300 in the middle of the screen (one unit is one
// pixel): the window spans x 440..840, y 210..510 on the screen. Each row counts its clicks.
struct UIScrollViewTest : ::testing::Test, UiWorld {
  static constexpr float kWindowTop = 210;

  UIScrollViewTest()
  {
    list = Panel("List", 2);
    auto* panel = list->GetComponent<engine::UIPanel>();
    panel->clipWidth = 400;
    panel->clipHeight = 300;
    view = list->AddComponent<engine::UIScrollView>();
    view->movement = "Vertical";
    engine::GameObject* holder = engine::GameObject::Create("Grid", list);
    grid = holder->AddComponent<engine::UIGrid>();
    grid->arrangement = "vertical";
    grid->cellHeight = 100;
  }

  void Rows(int count)
  {
    for (int i = 0; i < count; ++i) {
      engine::UIButton* row = Button(&grid->gameObject(), "Row" + std::to_string(i), 400, 100);
      row->gameObject().AddComponent<engine::UIDragScrollView>();
      row->AddListener([this, i] { clicked += "Row" + std::to_string(i) + " "; });
    }
    grid->Reposition();
  }

  float PanelY() const { return list->transform().localPosition.y; }
  // The screen y of a row's top edge.
  float RowTop(int row)
  {
    engine.UpdateLayout();
    return engine.Layout().Find(*engine::GameObject::Find("Row" + std::to_string(row)))->rect.y;
  }

  // A finger that goes down at `from` and moves by `dy` pixels over `steps` frames, lifting as
  // it makes the last step.
  void Swipe(Vector2 from, float dy, int steps)
  {
    engine::TouchInput& touches = engine.Touches();
    touches.PointerDown(0, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      touches.PointerMove(0, {from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
      if (i == steps) {
        touches.PointerUp(0, {from.x, from.y + dy});
      }
      Frames(1);
    }
  }
  // The same, all at once, as the text front end gives it: no speed to coast with.
  void DragAtOnce(Vector2 from, float dy)
  {
    engine::TouchInput& touches = engine.Touches();
    touches.PointerDown(0, from);
    touches.PointerMove(0, {from.x, from.y + dy / 2});
    touches.PointerMove(0, {from.x, from.y + dy});
    touches.PointerUp(0, {from.x, from.y + dy});
    Frames(1);
  }

  engine::GameObject* list = nullptr;
  engine::UIScrollView* view = nullptr;
  engine::UIGrid* grid = nullptr;
  std::string clicked;
};

TEST_F(UIScrollViewTest, TheStartPutsTheFirstRowAtTheTopOfAWindowThatStaysPut)
{
  Rows(10);
  view->ResetPosition();
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop);
  const engine::ScreenLayout::Entry* row = engine.Layout().Find(*engine::GameObject::Find("Row0"));
  EXPECT_EQ(row->clip, (engine::ScreenRect{440, 210, 400, 300})) << "the clip goes into the layout, unmoved";

  // Row 3 lies below the window: a touch there reaches nothing, the window's rows stay reachable.
  EXPECT_GE(RowTop(3), 510);
  engine.UpdateLayout();
  EXPECT_EQ(engine::HitTest::At(engine.Layout(), {640, 540}).target, nullptr);
  EXPECT_EQ(engine::HitTest::At(engine.Layout(), {640, 260}).target, engine::GameObject::Find("Row0"));
}

TEST_F(UIScrollViewTest, ADragMovesTheRowsWithTheFingerAndClicksNothing)
{
  Rows(10);
  view->ResetPosition();
  DragAtOnce({640, 360}, -150);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 150);
  Frames(60);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 150) << "given all at once, the drag has no speed to coast with";
  EXPECT_EQ(clicked, "");

  // Out and back over the row it went down on: still a drag, not a click.
  engine.Touches().PointerDown(0, {640, 300});
  engine.Touches().PointerMove(0, {640, 200});
  engine.Touches().PointerMove(0, {640, 300});
  engine.Touches().PointerUp(0, {640, 300});
  Frames(1);
  EXPECT_EQ(clicked, "");

  // A tap that trembles less than the threshold is a tap.
  engine.Touches().PointerDown(0, {640, 300});
  engine.Touches().PointerMove(0, {643, 304});
  engine.Touches().PointerUp(0, {643, 304});
  Frames(1);
  EXPECT_EQ(clicked, "Row2 ");
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 150);
}

TEST_F(UIScrollViewTest, ContentDraggedPastAnEndSpringsBack)
{
  struct Case {
    const char* what;
    int rows;
    float dy;
    float top;  // where row 0's top comes to rest
  };
  const Case cases[] = {
      {"pulled down from the start", 10, 120, kWindowTop},
      {"pushed up past the last row", 10, -1000, kWindowTop - 700},
      {"a list shorter than the window goes back to its start", 2, -150, kWindowTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& child : grid->gameObject().Children()) {
      engine::Destroy(child.get());
    }
    Frames(1);
    Rows(c.rows);
    view->ResetPosition();
    DragAtOnce({640, 300}, c.dy);
    Frames(90);
    EXPECT_NEAR(RowTop(0), c.top, 0.01);
    EXPECT_FALSE(list->GetComponent<engine::SpringPanel>()->enabled()) << "the spring has landed";
  }
}

TEST_F(UIScrollViewTest, ASwipeCoastsOnSlowingDownAndStopsWithinTheRows)
{
  Rows(10);
  view->ResetPosition();
  // 20 pixels a frame at 45 frames a second: 900 pixels a second.
  Swipe({640, 400}, -200, 10);
  const float atRelease = kWindowTop - 200;
  EXPECT_GT(view->Velocity().y, 800);
  Frames(5);
  const float early = RowTop(0);
  EXPECT_LT(early, atRelease);
  Frames(120);
  const float rest = RowTop(0);
  EXPECT_LT(rest, early - 50) << "it went on";
  EXPECT_GT(rest, kWindowTop - 700) << "and stopped before the end";
  EXPECT_EQ(view->Velocity().y, 0);
  EXPECT_EQ(clicked, "");

  view->ResetPosition();
  view->momentumAmount = 0;
  Swipe({640, 400}, -200, 10);
  Frames(60);
  EXPECT_FLOAT_EQ(RowTop(0), atRelease) << "no momentum: it stays where the finger left it";
}

TEST_F(UIScrollViewTest, ASwipeThatWouldCoastPastTheEndSpringsBackToIt)
{
  Rows(5);  // 200 units to scroll
  view->ResetPosition();
  Swipe({640, 400}, -150, 5);
  Frames(120);
  EXPECT_NEAR(RowTop(0), kWindowTop - 200, 0.01);
}

TEST_F(UIScrollViewTest, ASecondFingerDownHoldsTheViewStillAndOnlyTheFirstDrags)
{
  Rows(10);
  view->ResetPosition();
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, {640, 400});
  touches.PointerDown(1, {700, 300});
  touches.PointerMove(0, {640, 300});
  touches.PointerMove(1, {700, 200});
  Frames(1);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop) << "a pinch is not a drag";
  touches.PointerUp(1, {700, 200});
  touches.PointerMove(0, {640, 260});
  Frames(1);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 40) << "alone again, the first finger drags on from where it is";
  touches.PointerUp(0, {640, 260});
  Frames(1);
}

TEST_F(UIScrollViewTest, AReleaseThatNeverCameEndsTheDragWhenTheFingerIsUp)
{
  Rows(10);
  view->ResetPosition();
  engine::TouchInput& touches = engine.Touches();
  touches.PointerDown(0, {640, 300});
  touches.PointerMove(0, {640, 420});  // pulled down past the start
  Frames(1);
  engine::GameObject* row = engine::GameObject::Find("Row0");
  engine::DestroyImmediate(row);  // the release would have gone to it
  touches.PointerUp(0, {640, 420});
  Frames(90);
  EXPECT_NEAR(RowTop(1), kWindowTop, 0.01) << "sprung back to the start of what is left, all the same";
}

TEST_F(UIScrollViewTest, TheWheelScrollsAlongTheListAndStaysWithinIt)
{
  Rows(10);
  view->ResetPosition();
  view->Scroll(250);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 250);
  view->Scroll(10000);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop - 700);
  view->Scroll(-10000);
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop);
}

TEST_F(UIScrollViewTest, AnEmptyListGoesBackToWhereThePanelWas)
{
  view->MoveRelative({0, 120, 0});
  view->ResetPosition();
  EXPECT_FLOAT_EQ(PanelY(), 0);
  EXPECT_FLOAT_EQ(list->GetComponent<engine::UIPanel>()->clipOffset.y, 0);

  Rows(3);
  grid->gameObject().Child(2)->SetActive(false);
  grid->Reposition();
  view->ResetPosition();
  EXPECT_FLOAT_EQ(RowTop(0), kWindowTop);
  EXPECT_FLOAT_EQ(view->Bounds().Height(), 200) << "the hidden row takes no place";
}

TEST(UIScrollViewWithoutPanel, LogsAndDoesNothing)
{
  UiWorld world;
  engine::GameObject* object = engine::GameObject::Create("Loose", world.camera);
  auto* view = object->AddComponent<engine::UIScrollView>();
  view->MoveRelative({10, 10, 0});
  view->ResetPosition();
  EXPECT_EQ(object->transform().localPosition, (engine::Vector3{0, 0, 0}));
  EXPECT_TRUE(world.log.Contains("has no panel"));
}

}  // namespace
