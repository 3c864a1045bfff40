/*
 * Checks the cell positions a grid gives its children, whether laid out by a direct Reposition, at
 * its start, or in the next frame through repositionNow. Cells are 10 wide and 20 high, so a
 * cell's column and row can be read off its position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIGrid.h"
#include "support/EngineFixture.h"

namespace {

struct UIGridTest : ::testing::Test, lumo::test::EngineFixture {
  // Does not lay the cells out: a test calls Reposition itself or runs a frame.
  engine::UIGrid* Grid(int cells)
  {
    engine::GameObject* holder = engine::GameObject::Create("Grid");
    for (int i = 0; i < cells; ++i) {
      engine::GameObject::Create(std::to_string(i), holder);
    }
    auto* grid = holder->AddComponent<engine::UIGrid>();
    grid->cellWidth = 10;
    grid->cellHeight = 20;
    return grid;
  }
  // Lists hidden children as well, so an index here is the child's index, not its place in the
  // grid.
  std::vector<engine::Vector3> Positions(const engine::UIGrid& grid)
  {
    std::vector<engine::Vector3> out;
    for (const auto& child : grid.gameObject().Children()) {
      out.push_back(child->transform().localPosition);
    }
    return out;
  }
};

TEST_F(UIGridTest, LaysOutTheActiveCellsInChildOrder)
{
  engine::UIGrid* grid = Grid(3);
  grid->gameObject().Child(1)->SetActive(false);
  grid->Reposition();
  const auto at = Positions(*grid);
  EXPECT_EQ(at[0], (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(at[2], (engine::Vector3{10, 0, 0})) << "the hidden cell takes no place";

  grid->hideInactive = false;
  grid->Reposition();
  EXPECT_EQ(Positions(*grid)[2], (engine::Vector3{20, 0, 0}));
}

TEST_F(UIGridTest, CentresLinesAndWrapsVertically)
{
  engine::UIGrid* grid = Grid(3);
  grid->centered = true;
  grid->Reposition();
  // Three cells would stand at 0, 10 and 20; centring shifts the line back by half its span of 20.
  EXPECT_EQ(Positions(*grid)[0].x, -10);
  EXPECT_EQ(Positions(*grid)[1].x, 0);
  EXPECT_EQ(Positions(*grid)[2].x, 10);

  grid->centered = false;
  grid->arrangement = "vertical";
  grid->maxPerLine = 2;
  grid->Reposition();
  const auto at = Positions(*grid);
  EXPECT_EQ(at[1], (engine::Vector3{0, -20, 0}));
  EXPECT_EQ(at[2], (engine::Vector3{10, 0, 0})) << "the third cell starts the second column";
}

TEST_F(UIGridTest, LaysOutAtStart)
{
  engine::UIGrid* grid = Grid(2);
  Frames(1);
  EXPECT_EQ(Positions(*grid)[1].x, 10);
}

TEST_F(UIGridTest, ChildrenOnTheirWayOutTakeNoCellAndALayOutCanWaitForTheNextFrame)
{
  engine::UIGrid* grid = Grid(3);
  // Gets the layout at start over with, so that the counter set next hears only the one asked for.
  Frames(1);
  int laidOut = 0;
  grid->onReposition = [&] { ++laidOut; };
  // A list rebuilt in one frame: the old rows are destroyed (at the frame's end), new ones made.
  engine::Destroy(grid->gameObject().Child(0));
  engine::GameObject::Create("new", &grid->gameObject());
  grid->repositionNow = true;
  EXPECT_EQ(laidOut, 0);
  Frames(1);
  EXPECT_EQ(laidOut, 1);
  EXPECT_FALSE(grid->repositionNow);
  const auto cells = grid->GetChildList();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->Name(), "1");
  EXPECT_EQ(cells[2]->transform().localPosition.x, 20) << "the new row closes up behind the survivors";
  // The flag was cleared by the layout, so a further frame does not repeat it.
  Frames(1);
  EXPECT_EQ(laidOut, 1);
}

}  // namespace
