#pragma once
// Draws the world once per frame. Logic never depends on which back end runs: headless
// draws nothing, the text back end writes readable dumps, a window back end draws.
namespace engine {

class SceneManager;

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  virtual void Present(const SceneManager& scenes) = 0;
};

class HeadlessRenderer final : public RenderBackend {
public:
  void Present(const SceneManager& /*scenes*/) override {}
};

}  // namespace engine
