// A frame of a long list in a scroll view, as the bag or the album shows it: 100 rows in a
// clipping window, laid out every frame as a window back end has it. BM_ScrollListStill is the
// reference (nothing moves); BM_ScrollListDragged has a finger moving the list every frame, so
// the difference is what the scroll view adds: the drag and the turn of the rows' places.
// Expectation: the drag adds well under a tenth to the frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "LayoutReader.h"
#include "UiLoop.h"
#include "engine/core/Template.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UIScrollView.h"

namespace {

std::shared_ptr<const engine::Template> List()
{
  std::string rows;
  for (int row = 0; row < 100; ++row) {
    rows += std::string(row == 0 ? "" : ",") + R"({"name": "Row)" + std::to_string(row) + R"(", "components": [
        {"type": "UISprite", "props": {"width": 400, "height": 90}}, {"type": "UIDragScrollView"},
        {"type": "UIButton", "props": {"onClick": "List.Open"}}],
      "children": [
        {"name": "Icon", "components": [{"type": "UISprite", "props": {"width": 60, "height": 60}}]},
        {"name": "Label", "components": [{"type": "UILabel", "props": {"text": "row"}}]}]})";
  }
  return engine::Template::Parse(R"({"name": "List", "components": [
      {"type": "UIPanel", "props": {"depth": 1, "clipWidth": 400, "clipHeight": 500}},
      {"type": "UIScrollView", "props": {"movement": "Vertical"}}],
    "children": [{"name": "Grid", "components": [
      {"type": "UIGrid", "props": {"arrangement": "vertical", "cellHeight": 100}}], "children": [)" +
                                     rows + "]}]}",
                                 "bench");
}

struct ListWorld : UiLoop {
  ListWorld()
  {
    loop->SetRenderer(std::make_unique<LayoutReader>());
    engine::GameObject* list = List()->Instantiate(camera);
    Frame();
    list->GetComponent<engine::UIScrollView>()->ResetPosition();
    // Somewhere in the middle of the list, so a finger moving a little stays within it.
    list->GetComponent<engine::UIScrollView>()->Scroll(3000);
    Frame();
  }
};

void BM_ScrollListStill(benchmark::State& state)
{
  ListWorld world;
  for (auto _ : state) {
    world.Frame();
  }
}
BENCHMARK(BM_ScrollListStill);

void BM_ScrollListDragged(benchmark::State& state)
{
  ListWorld world;
  engine::TouchInput& touches = world.loop->Touches();
  touches.PointerDown(0, {640, 360});
  touches.PointerMove(0, {640, 380});  // past the threshold: the list follows from here
  world.Frame();
  float y = 380;
  for (auto _ : state) {
    y = y == 380 ? 390 : 380;
    touches.PointerMove(0, {640, y});
    world.Frame();
  }
}
BENCHMARK(BM_ScrollListDragged);

}  // namespace
