#pragma once
// A back end that reads the layout every frame and draws nothing, standing in for a window.
#include <benchmark/benchmark.h>

#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenLayout.h"

class LayoutReader final : public engine::RenderBackend {
public:
  void Present(const engine::SceneManager& /*scenes*/, const engine::ScreenLayout& layout) override
  {
    benchmark::DoNotOptimize(layout.Entries().data());
  }
};
