// The atlas and font description readers over arbitrary text: each either answers a
// description or throws EngineError, and what an atlas accepted can be searched.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::UIAtlas atlas = engine::UIAtlas::Parse(text, "fuzz");
    for (const auto& sprite : atlas.Sprites()) {
      if (atlas.Find(sprite.name) == nullptr || sprite.width < 0 || sprite.height < 0) {
        __builtin_trap();
      }
    }
  } catch (const engine::EngineError&) {
  }
  try {
    if (engine::UIFont::Parse(text, "fuzz").Size() <= 0) {
      __builtin_trap();
    }
  } catch (const engine::EngineError&) {
  }
  return 0;
}
