#pragma once
// Draws the world once per frame from the frame's layout. Logic never depends on which back
// end runs: headless draws nothing, the text back end keeps the layout for readable dumps, a
// window back end draws. Present is called on the main thread; the layout's raw pointers are
// good for the call. A back end that draws nothing each frame says so (WantsLayout false): the
// engine then lays the world out only when something reads it (touches to dispatch, a dump), so
// an idle frame does not pay for a picture no one sees.
namespace engine {

class SceneManager;
class ScreenLayout;

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  virtual void Present(const SceneManager& scenes, const ScreenLayout& layout) = 0;
  virtual bool WantsLayout() const { return true; }
};

class HeadlessRenderer final : public RenderBackend {
public:
  void Present(const SceneManager& /*scenes*/, const ScreenLayout& /*layout*/) override {}
  bool WantsLayout() const override { return false; }
};

}  // namespace engine
