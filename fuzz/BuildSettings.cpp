// The build settings reader over arbitrary text: it either answers settings or throws
// EngineError, and whatever it accepted reads back and dumps without failing.
#include <cstdint>
#include <string_view>

#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine::BuildSettings settings = engine::BuildSettings::Parse(text, "fuzz");
    for (const char* name : {"a", "serverUrl", "port", "debugLog", "apiKey"}) {
      settings.GetString(name);
      settings.GetInt(name);
      settings.GetFloat(name);
      settings.GetBool(name);
    }
    settings.Dump();
    settings.OverrideAssignment(text.substr(0, 64));
  } catch (const engine::EngineError&) {
  }
  // Forget the secrets learnt from this input, so a long run does not grow without bound.
  base::Log::Reset();
  return 0;
}
