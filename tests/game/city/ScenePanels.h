#pragma once
// The panels of the game as its two scenes list them: the start scene's "AllUI" (made during the
// logo screen) and the login scene's "panels", read from data/scenes so that a test world holds
// what the game holds. Make instantiates them from the package's layouts under a UI camera in
// that order (the order the panels register in), leaving out those the world made already.
// A scene file that does not read, or a layout that is missing, throws.
#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace lumo::test {

class ScenePanels {
public:
  // "layouts/NAME" of the start scene's panels.
  static std::vector<std::string> StartScene();
  // "layouts/NAME" of the login scene's panels.
  static std::vector<std::string> LoginScene();
  // Both lists, the start scene's first.
  static std::vector<std::string> All();

  // Makes every panel of All() under `camera` but those whose layout name (NAME) is in `made`.
  static void Make(engine::GameObject& camera, const std::set<std::string>& made = {});
};

}  // namespace lumo::test
