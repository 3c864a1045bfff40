#pragma once
// The text back end: a readable dump of what a part of the widget tree shows, one line per
// object that is active, with its widgets and their texts. Inputs in password mode show a
// mask. A disabled canvas hides its whole subtree. As the engine's render back end it keeps
// the layout it was last given, and its dumps then say where each widget that hears touches
// (a button, an input, a toggle ...) lies on the screen ("@X,Y WxH", pixels from the top-left
// corner) and, when something else takes the touches at its centre, what covers it. Main
// thread only.
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GameObject;

class TextRenderer final : public RenderBackend {
public:
  void Present(const SceneManager& scenes, const ScreenLayout& layout) override;
  // Dumps are made on demand, from a pass laid out for them.
  bool WantsLayout() const override { return false; }

  // The dump with the places of the last layout presented (none yet: as Describe).
  std::vector<std::string> Show(const GameObject& root) const;

  // The dump without places.
  static std::vector<std::string> Describe(const GameObject& root);

private:
  const ScreenLayout* layout_ = nullptr;
};

}  // namespace engine
