/*
 * Turns the panel lists of the two scene files into live panels. Both public lists go through
 * ListOf, which parses the scene file anew on every call; All joins them, and Make walks the
 * result in order, loading each layout and instantiating it under the camera.
 */
#include "ScenePanels.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "support/TestSupport.h"

namespace lumo::test {

namespace {

// The list `list` of the component `type` in the scene file `scene`.
std::vector<std::string> ListOf(const char* scene, const char* type, const char* list)
{
  const nlohmann::json file = nlohmann::json::parse(ReadFile(SourceDir() / "data" / "scenes" / scene));
  for (const nlohmann::json& object : file.at("objects")) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      // The first component of this type wins. Objects without components are skipped, but a
      // matching component without the list throws.
      if (component.value("type", "") == type) {
        return component.at("props").at(list).get<std::vector<std::string>>();
      }
    }
  }
  throw std::runtime_error(std::string(scene) + " has no " + type);
}

}  // namespace

std::vector<std::string> ScenePanels::StartScene() { return ListOf("Start.json", "Logo", "AllUI"); }

std::vector<std::string> ScenePanels::LoginScene() { return ListOf("Login.json", "LoginSceneUI", "panels"); }

std::vector<std::string> ScenePanels::All()
{
  std::vector<std::string> all = StartScene();
  const std::vector<std::string> login = LoginScene();
  all.insert(all.end(), login.begin(), login.end());
  return all;
}

void ScenePanels::Make(engine::GameObject& camera, const std::set<std::string>& made)
{
  for (const std::string& layout : All()) {
    // The text after the last slash is compared, so "layouts/MainCity" is left out by "MainCity".
    // Without a slash, npos + 1 wraps to 0 and the whole string is compared.
    if (made.contains(layout.substr(layout.rfind('/') + 1))) {
      continue;
    }
    const auto panel = engine::Resources::LoadTemplate(layout);
    if (panel == nullptr) {
      throw std::runtime_error("no layout " + layout);
    }
    panel->Instantiate(&camera);
  }
}

}  // namespace lumo::test
