#pragma once
// An object tree described in JSON, instantiated as often as needed:
//
//   { "name": "LogoPanel", "active": true, "layer": 5, "position": [0, 0, 0],
//     "scale": [1, 1, 1], "rotation": [0, 0, 45],
//     "components": [ { "type": "UIPanel", "enabled": true, "props": { "depth": 3 } },
//                     { "type": "LogoPanel", "refs": { "bar": "Bar/Fill" } } ],
//     "children": [ { "name": "Bar", ... } ] }
//
// Parse() checks the whole shape once and throws EngineError naming the first fault, so
// a bad template is refused before anything is built. Instantiating builds the tree,
// binds every component's properties and references, and only then lets the components
// awake. An unknown component type is logged and skipped.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class Template {
public:
  static std::shared_ptr<const Template> Parse(std::string_view text, std::string sourceName);
  static std::shared_ptr<const Template> FromJson(nlohmann::json root, std::string sourceName);

  const std::string& Name() const;
  const std::string& SourceName() const { return sourceName_; }

  // Builds a copy under `parent` (or as a root of the scene being built).
  GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
  Template(nlohmann::json root, std::string sourceName);

  nlohmann::json root_;
  std::string sourceName_;
  std::string name_;
};

}  // namespace engine
