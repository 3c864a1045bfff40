#pragma once
// The text back end: a readable dump of what a part of the widget tree shows, one line per
// object that is active, with its widgets and their texts. Inputs in password mode show a
// mask. A disabled canvas hides its whole subtree. As the engine's render back end it keeps
// the layout it was last given, and its dumps then say where each widget that hears touches
// (a button, an input, a toggle ...) lies on the screen ("@X,Y WxH", pixels from the top-left
// corner) and, when something else takes the touches at its centre, what covers it; they also
// name each hidden object ("NAME [hidden]", without what lies under it) and say which rows of a
// scroll view its window shows ("[scroll view: rows 2-4 of 9 in view]", rows outside it
// "[out of view]"; the rows are the shown children of the first grid under the view: a view
// without a grid, a map, has none). Main thread only.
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
