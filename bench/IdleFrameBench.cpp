// One idle frame of the engine with the start-up panels present, on the headless back
// end, beside an empty loop as the reference. Target: at most 50 us of CPU per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/LogCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/UICamera.h"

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

void BM_IdleFrame(benchmark::State& state)
{
  base::LogCapture quiet;
  engine::RegisterEngineComponents();
  auto clock = std::make_unique<engine::VirtualClock>();
  engine::VirtualClock* time = clock.get();
  engine::Engine loop(std::move(clock));
  engine::GameObject* root = engine::GameObject::Create("UI Root");
  engine::GameObject* camera = engine::GameObject::Create("Camera", root);
  camera->AddComponent<engine::UICamera>();
  // Thirty panels, a few of them shown, as after the logo screen.
  for (int i = 0; i < 30; ++i) {
    Panel(i)->Instantiate(camera)->SetActive(i < 3);
  }
  loop.Advance(1.0 / 45);
  for (auto _ : state) {
    time->Advance(1.0 / 45);
    loop.Step();
  }
}
BENCHMARK(BM_IdleFrame);

}  // namespace
