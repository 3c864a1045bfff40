/*
 * Keeps materials by atlas path in one shared map, and each material's float properties by name.
 */
#include "engine/ui/UIMaterial.h"

namespace engine {

namespace {

std::map<std::string, UIMaterial, std::less<>>& Materials()
{
  // Map nodes do not move, so references handed out survive later inserts, though not ResetAll().
  static std::map<std::string, UIMaterial, std::less<>> materials;
  return materials;
}

}  // namespace

UIMaterial& UIMaterial::ForAtlas(std::string_view atlasPath)
{
  auto& materials = Materials();
  // The transparent comparison finds a string_view without building a string; only an insert makes
  // one.
  if (auto it = materials.find(atlasPath); it != materials.end()) {
    return it->second;
  }
  return materials.emplace(std::string(atlasPath), UIMaterial{}).first->second;
}

void UIMaterial::ResetAll() { Materials().clear(); }

void UIMaterial::SetFloat(std::string_view name, float value)
{
  if (auto it = floats_.find(name); it != floats_.end()) {
    it->second = value;
    return;
  }
  floats_.emplace(std::string(name), value);
}

std::optional<float> UIMaterial::GetFloat(std::string_view name) const
{
  const auto it = floats_.find(name);
  return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
}

}  // namespace engine
