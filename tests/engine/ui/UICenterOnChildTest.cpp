/*
 * Drives a horizontal pager made of a panel, a scroll view, a grid and a centring component, and
 * checks where the panel comes to rest and which page is announced. The fixture builds these
 * without pages; a test adds them with Pages, runs frames so that the components start, then moves
 * the view by a simulated finger, CenterOn or Recenter. The onCenter callback is heard as the view
 * heads for a page and onFinished once it arrives, so the first can be checked before the settling
 * frames and the second after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineComponents.h"
#include "engine/core/Template.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UICenterOnChild.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "support/UiWorld.h"

namespace {

using engine::Vector2;
using lumo::test::UiWorld;

// Counts log lines, not occurrences: a line that holds the fragment twice still adds one.
int Count(const base::LogCapture& log, const std::string& fragment)
{
  int count = 0;
  for (const std::string& line : log.Lines()) {
    count += line.find(fragment) != std::string::npos ? 1 : 0;
  }
  return count;
}

// Pages of 800 x 400 side by side in a window of the same size, as a shop lays out its goods:
// page p is centred when the panel stands at x = -800 p.
struct UICenterOnChildTest : ::testing::Test, UiWorld {
  // Leaves the grid empty, so that a test can also start with no pages. The callbacks are set
  // before any frame runs, which is why the centring at start is heard too.
  UICenterOnChildTest()
  {
    shop = Panel("Shop", 1);
    auto* panel = shop->GetComponent<engine::UIPanel>();
    panel->clipWidth = 800;
    panel->clipHeight = 400;
    view = shop->AddComponent<engine::UIScrollView>();
    engine::GameObject* holder = engine::GameObject::Create("Grid", shop);
    grid = holder->AddComponent<engine::UIGrid>();
    grid->cellWidth = 800;
    centre = holder->AddComponent<engine::UICenterOnChild>();
    centre->onCenter = [this](engine::GameObject& page) { centred.push_back(page.Name()); };
    centre->onFinished = [this] { ++arrived; };
  }

  // Names each page by its index, which is what onCenter records. Reposition places the pages at
  // once, page p at x = 800 p, without waiting for a frame.
  void Pages(int count)
  {
    for (int p = 0; p < count; ++p) {
      engine::UISprite* page = Sprite(&grid->gameObject(), std::to_string(p), 800, 400);
      page->gameObject().AddComponent<engine::UIDragScrollView>();
    }
    grid->Reposition();
  }
  float PanelX() const { return shop->transform().localPosition.x; }

  void Drag(float dx, int steps)
  {
    engine::TouchInput& touches = engine.Touches();
    touches.PointerDown(0, kCentre);
    // The press gets a frame of its own, so the first move is measured from a finger already down.
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Worked out from the starting point rather than summed up, so the last step lands on dx
      // itself.
      const Vector2 at{kCentre.x + dx * static_cast<float>(i) / static_cast<float>(steps), kCentre.y};
      touches.PointerMove(0, at);
      // The lift is queued before the frame of the last move runs, so no frame passes with the
      // finger at rest and a quick swipe is still moving when it ends.
      if (i == steps) {
        touches.PointerUp(0, at);
      }
      Frames(1);
    }
  }

  engine::GameObject* shop = nullptr;
  engine::UIScrollView* view = nullptr;
  engine::UIGrid* grid = nullptr;
  engine::UICenterOnChild* centre = nullptr;
  std::vector<std::string> centred;
  int arrived = 0;
};

TEST_F(UICenterOnChildTest, TheReleaseOfADragSettlesOnTheNearestPage)
{
  Pages(3);
  Frames(1);  // starts: centres the first page
  EXPECT_EQ(centred, (std::vector<std::string>{"0"}));
  centred.clear();

  struct Step {
    const char* what;
    float dx;
    int steps;
    float settlesAt;
    const char* page;
  };
  // The rows build on one another: each drag begins where the one before settled. From 0, -250 is
  // still nearer to 0 than to -800, while -500 is nearer to -800. The swipe from -800 reaches only
  // -1000, nearer to page 1, yet its 50 pixels a frame carry it on to page 2. From -1600, 900 back
  // gives -700, and the nearest page stands at -800.
  const Step steps[] = {
      {"a slow drag short of half a page goes back", -250, 30, 0, "0"},
      {"past half a page it turns", -500, 30, -800, "1"},
      {"a quick short swipe turns it too", -200, 4, -1600, "2"},
      {"the last page stays the last", -600, 30, -1600, "2"},
      {"back by a page and more, slowly", 900, 60, -800, "1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    centred.clear();
    arrived = 0;
    Drag(step.dx, step.steps);
    // One notice is due even when the view returns to the page it came from, as in the first row.
    EXPECT_EQ(centred, (std::vector<std::string>{step.page})) << "heard as the view heads for it";
    Frames(90);
    EXPECT_NEAR(PanelX(), step.settlesAt, 0.01);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(centre->CenteredObject()->Name(), step.page);
  }
}

TEST_F(UICenterOnChildTest, CenterOnGoesToAShownPageAndRefusesTheRest)
{
  Pages(3);
  Frames(1);
  centred.clear();
  centre->CenterOn(*grid->gameObject().Child(2));
  Frames(90);
  EXPECT_NEAR(PanelX(), -1600, 0.01);
  EXPECT_EQ(centred, (std::vector<std::string>{"2"}));

  // A hidden page and an object that is no page of the grid are both refused: each logs a line,
  // and neither reaches onCenter.
  grid->gameObject().Child(1)->SetActive(false);
  centre->CenterOn(*grid->gameObject().Child(1));
  centre->CenterOn(*shop);
  EXPECT_EQ(centred.size(), 1u);
  EXPECT_EQ(Count(log, "is not one of its shown pages"), 2);

  grid->Reposition();  // page 2 closes up into the second place
  // The panel still stands at -1600, while page 2 has moved from x = 1600 to x = 800. Laying out
  // the grid moves the pages, not the panel, so the view is asked to centre again.
  centre->Recenter();
  Frames(90);
  EXPECT_NEAR(PanelX(), -800, 0.01);
  EXPECT_EQ(centred.back(), "2");
}

TEST_F(UICenterOnChildTest, NoPagesNoCentring)
{
  Frames(1);
  centre->Recenter();
  EXPECT_TRUE(centred.empty());
  EXPECT_EQ(centre->CenteredObject(), nullptr);

  // Pages added after the start are centred by an explicit Recenter; the notice comes within that
  // call, with no frame in between.
  Pages(1);
  centre->Recenter();
  EXPECT_EQ(centred, (std::vector<std::string>{"0"}));
}

TEST(UICenterOnChildAlone, WithoutAScrollViewLogsAndCentresNothing)
{
  UiWorld world;
  engine::GameObject* holder = engine::GameObject::Create("Pages", world.Panel("Panel", 0));
  UiWorld::Sprite(holder, "0", 100, 100);
  auto* centre = holder->AddComponent<engine::UICenterOnChild>();
  int heard = 0;
  centre->onCenter = [&](engine::GameObject&) { ++heard; };
  world.Frames(1);
  centre->Recenter();
  EXPECT_EQ(heard, 0);
  // Both the start and the explicit Recenter have run by now, yet the complaint stands in the log
  // once.
  EXPECT_EQ(Count(world.log, "has no scroll view above it"), 1);
}

TEST(UICenterOnChildTemplate, AShopPagerComesFromATemplate)
{
  UiWorld world;
  // The template names its components as text, so their types are registered before it is
  // instantiated.
  engine::RegisterEngineComponents();
  const auto pager = engine::Template::Parse(R"({
    "name": "Shop", "components": [
      { "type": "UIPanel", "props": { "clipWidth": 800, "clipHeight": 400 } },
      { "type": "UIScrollView", "props": { "movement": "Horizontal", "momentumAmount": 0 } } ],
    "children": [ { "name": "Grid", "components": [
        { "type": "UIGrid", "props": { "cellWidth": 800 } },
        { "type": "UICenterOnChild", "props": { "springStrength": 20 } } ],
      "children": [
        { "name": "0", "components": [ { "type": "UISprite", "props": { "width": 800, "height": 400 } },
                                       { "type": "UIDragScrollView", "refs": { "scrollView": "/" } } ] },
        { "name": "1", "components": [ { "type": "UISprite", "props": { "width": 800, "height": 400 } },
                                       { "type": "UIDragScrollView", "refs": { "scrollView": "/" } } ] } ] } ] })",
                                             "pager");
  engine::GameObject* shop = pager->Instantiate(world.camera);
  auto* centre = shop->FindChild("Grid")->GetComponent<engine::UICenterOnChild>();
  EXPECT_EQ(centre->springStrength, 20);
  EXPECT_EQ(shop->GetComponent<engine::UIScrollView>()->momentumAmount, 0);
  world.Frames(1);
  engine::TouchInput& touches = world.engine.Touches();
  // All three events are queued before a single frame runs, so the drag has no speed: the page
  // turns by distance alone, as -500 is nearer to -800 than to 0.
  touches.PointerDown(0, UiWorld::kCentre);
  touches.PointerMove(0, {UiWorld::kCentre.x - 500, UiWorld::kCentre.y});
  touches.PointerUp(0, {UiWorld::kCentre.x - 500, UiWorld::kCentre.y});
  world.Frames(60);
  EXPECT_NEAR(shop->transform().localPosition.x, -800, 0.01);
  EXPECT_EQ(centre->CenteredObject()->Name(), "1");
  EXPECT_TRUE(world.log.Errors().empty());
}

}  // namespace
