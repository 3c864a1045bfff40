// The desktop plugin's notification store file: any text either reads as the list of
// notifications, every entry with its members of the right kinds, or throws EngineError.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/bridge/DesktopPlugin.h"
#include "engine/core/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json notifications = engine::bridge::DesktopPlugin::ParseNotificationStore(text);
    for (const nlohmann::json& entry : notifications) {
      // What the plugin reads of an entry must not throw for a store that was accepted.
      static_cast<void>(entry.at("id").get<int>());
      static_cast<void>(entry.at("time").get<std::string>());
      static_cast<void>(entry.at("repeatType").get<int>());
    }
  } catch (const engine::EngineError&) {
  }
  return 0;
}
