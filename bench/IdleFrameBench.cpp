// One idle frame of the engine with the start-up panels present, beside an empty loop as the
// reference. Target: at most 50 us of CPU per frame with the layout pass included, as a window
// back end has it every frame (BM_IdleFrame); the headless back end skips the pass
// (BM_IdleFrameHeadless), and BM_LayoutPass is the pass alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "LayoutReader.h"
#include "UiLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/device/Screen.h"
#include "engine/render/ScreenLayout.h"

namespace {

// A panel of the size the start-up creates: a frame, a title, a few rows of cells.
std::shared_ptr<const engine::Template> Panel(int index)
{
  std::string rows;
  for (int row = 0; row < 8; ++row) {
    rows += std::string(row == 0 ? "" : ",") + R"({"name": "Row)" + std::to_string(row) + R"(", "children": [
      {"name": "Icon", "components": [{"type": "UISprite", "props": {"atlas": "Atlas/NewMainAtlas", "spriteName": "icon"}}]},
      {"name": "Label", "components": [{"type": "UILabel", "props": {"text": "row"}}]},
      {"name": "Button", "components": [{"type": "UIButton", "props": {"onClick": "Panel.Open"}}]}]})";
  }
  return engine::Template::Parse(R"({"name": "Panel)" + std::to_string(index) +
                                     R"(", "components": [{"type": "UIPanel", "props": {"depth": 1}}],
      "children": [{"name": "Title", "components": [{"type": "UILabel", "props": {"text": "title"}}]}, )" +
                                     rows + "]}",
                                 "bench");
}

void BM_EmptyLoop(benchmark::State& state)
{
  int counter = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(++counter);
  }
}
BENCHMARK(BM_EmptyLoop);


// The world after the logo screen: thirty panels under the UI root, a few of them shown.
struct IdleWorld : UiLoop {
  IdleWorld()
  {
    for (int i = 0; i < 30; ++i) {
      Panel(i)->Instantiate(camera)->SetActive(i < 3);
    }
    loop->Advance(1.0 / 45);
  }
};

void BM_IdleFrame(benchmark::State& state)
{
  IdleWorld world;
  world.loop->SetRenderer(std::make_unique<LayoutReader>());
  for (auto _ : state) {
    world.Frame();
  }
}
BENCHMARK(BM_IdleFrame);

void BM_IdleFrameHeadless(benchmark::State& state)
{
  IdleWorld world;
  for (auto _ : state) {
    world.Frame();
  }
}
BENCHMARK(BM_IdleFrameHeadless);

void BM_LayoutPass(benchmark::State& state)
{
  IdleWorld world;
  engine::ScreenLayout layout;
  for (auto _ : state) {
    layout.Update(world.loop->Scenes(), engine::Screen::kDefaultSize);
    benchmark::DoNotOptimize(layout.Entries().data());
  }
  state.counters["entries"] = static_cast<double>(layout.Entries().size());
}
BENCHMARK(BM_LayoutPass);

}  // namespace
