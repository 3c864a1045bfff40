#pragma once
// Built-in resources by path ("layouts/LogoPanel", "Atlas/NewMainAtlas", "sdkConfig"):
// files under the resource folders, searched in the order added. What is returned stays
// valid for the life of the process (templates are cached and shared). A missing or
// broken resource is logged and answers none; the caller decides.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;
class Texture2D;

class Resources {
public:
  static void AddFolder(const std::filesystem::path& folder);
  static void ClearFolders();
  static const std::vector<std::filesystem::path>& Folders();

  // The file of a resource path with one of the given extensions (".json", ".txt"...).
  static std::optional<std::filesystem::path> Locate(std::string_view path, const std::vector<std::string>& extensions);
  static std::optional<std::string> LoadText(std::string_view path);
  // An object template (.json); cached.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  // A scene file: { "objects": [ template, template, ... ] }, one template per root.
  static std::optional<std::vector<std::shared_ptr<const Template>>> LoadScene(std::string_view path);
  // A PNG image (.png) as a texture; cached, so every widget that shows it shares one copy.
  // None, logged, when it is missing or is not a PNG that decodes.
  static std::shared_ptr<const Texture2D> LoadTexture(std::string_view path);
};

}  // namespace engine
