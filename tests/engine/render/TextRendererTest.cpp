// The text back end's dump as the front end shows it: hidden objects named without what lies
// under them, and which rows of a list in a scroll view its window shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextRenderer.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "support/UiWorld.h"

namespace {

using lumo::test::UiWorld;

struct TextRendererTest : ::testing::Test, UiWorld {
  std::vector<std::string> Show(const engine::GameObject& root)
  {
    engine.UpdateLayout();
    renderer.Present(engine.Scenes(), engine.Layout());
    return renderer.Show(root);
  }

  engine::TextRenderer renderer;
};

TEST_F(TextRendererTest, HiddenObjectsAreNamedWithoutWhatLiesUnderThem)
{
  engine::GameObject* panel = Panel("Tips", 1);
  engine::GameObject* part = engine::GameObject::Create("Photo", panel);
  Sprite(part, "Card", 100, 100);
  part->SetActive(false);
  EXPECT_EQ(Show(*panel), (std::vector<std::string>{"Tips [panel depth 1]", "  Photo [hidden]"}));
  EXPECT_EQ(engine::TextRenderer::Describe(*panel), (std::vector<std::string>{"Tips [panel depth 1]"}))
      << "the dump without a layout shows what is shown only";
}

TEST_F(TextRendererTest, AScrollViewSaysWhichRowsOfItsListAreInItsWindow)
{
  // A window 300 high over a list of rows 100 apart, the first at the window's top.
  engine::GameObject* list = Panel("List", 1);
  auto* panel = list->GetComponent<engine::UIPanel>();
  panel->clipWidth = 400;
  panel->clipHeight = 300;
  list->AddComponent<engine::UIScrollView>()->movement = "Vertical";
  engine::GameObject* holder = engine::GameObject::Create("Grid", list);
  holder->transform().localPosition = {0, 100, 0};
  auto* grid = holder->AddComponent<engine::UIGrid>();
  grid->arrangement = "vertical";
  grid->cellHeight = 100;
  for (int i = 0; i < 5; ++i) {
    Sprite(holder, "Row" + std::to_string(i), 300, 80);
  }
  grid->Reposition();
  std::vector<std::string> dump = Show(*list);
  EXPECT_EQ(dump[0], "List [panel depth 1] [scroll view: rows 1-3 of 5 in view]");
  EXPECT_EQ(dump[2], "    Row0 <:>");
  EXPECT_EQ(dump[5], "    Row3 <:> [out of view]");

  holder->transform().localPosition = {0, 400, 0};
  dump = Show(*list);
  EXPECT_EQ(dump[0], "List [panel depth 1] [scroll view: rows 4-5 of 5 in view]");
  holder->transform().localPosition = {0, 2000, 0};
  EXPECT_EQ(Show(*list)[0], "List [panel depth 1] [scroll view: none of 5 rows in view]");
  for (const auto& row : holder->Children()) {
    row->SetActive(false);
  }
  EXPECT_EQ(Show(*list)[0], "List [panel depth 1] [scroll view: no rows]");
}

}  // namespace
