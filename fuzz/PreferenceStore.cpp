// The preference store opening a file of arbitrary bytes, as a damaged or foreign file left
// in the data folder: it either opens (setting a damaged file aside) or throws EngineError,
// and once open it reads and writes without failing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/io/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fuzz-preference-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    engine::PreferenceStore store(dir / "prefs.db");
    store.GetInt("level");
    store.GetFloat("volume");
    store.GetString("name");
    store.HasKey("type");
    store.SetInt("level", 1);
    store.SetString("name", "fuzz");
    store.DeleteKey("type");
    store.Save();
  } catch (const engine::EngineError&) {
  }
  std::filesystem::remove_all(dir);
  return 0;
}
