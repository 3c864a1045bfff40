/*
 * Holds one configuration in a function-local static, filled by parsing the packaged text when
 * Instance() first finds it empty.
 */
#include "game/core/Config.h"

#include <string>

#include "game/core/Debuger.h"
#include "game/core/GetStreamingAssets.h"

namespace {
std::unique_ptr<Config>& Cached()
{
  static std::unique_ptr<Config> cached;
  return cached;
}
}  // namespace

Config& Config::Instance()
{
  auto& cached = Cached();
  if (!cached) {
    const std::vector<std::uint8_t> bytes = GetStreamingAssets::GetAsset("Config.txt", "");
    // The view borrows `bytes`, which lives only in this block, so FromText has to finish reading
    // before it returns.
    cached = FromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return *cached;
}

// References from an earlier Instance() dangle after this.
void Config::ResetInstance() { Cached().reset(); }

std::unique_ptr<Config> Config::FromText(std::string_view text)
{
  auto config = std::make_unique<Config>();
  if (text.empty()) {
    config->jsConfig.configVersionCodeList.push_back(ConfigVersionInfo::Default());
    return config;
  }
  try {
    // Syntax errors and the library's type errors share the base class caught below.
    config->jsConfig = nlohmann::json::parse(text).get<JsonConfig>();
  } catch (const nlohmann::json::exception& e) {
    // The defaults stay, without the default build record.
    config->jsConfig = JsonConfig();
    Debuger::LogError(std::string("Json Error:") + e.what());
  }
  return config;
}
