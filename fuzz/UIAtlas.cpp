// The atlas and font description readers over arbitrary text: each either answers a
// description or throws EngineError; what an atlas accepted can be searched, keeps its
// borders inside its sprites and its placed sprites inside the image, and is written back
// to a text that reads the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "content_formats/AtlasDescription.h"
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
      if (sprite.border.left + sprite.border.right > sprite.width ||
          sprite.border.top + sprite.border.bottom > sprite.height) {
        __builtin_trap();
      }
      if (sprite.placed && atlas.ImageWidth() > 0 &&
          (sprite.x + sprite.width > atlas.ImageWidth() || sprite.y + sprite.height > atlas.ImageHeight())) {
        __builtin_trap();
      }
    }
    if (atlas.Image().find('/') != std::string::npos || atlas.Image().starts_with(".")) {
      __builtin_trap();
    }
    const auto description = content::AtlasDescription::Parse(text, "fuzz");
    if (!(content::AtlasDescription::Parse(description.ToJson(), "again") == description)) {
      __builtin_trap();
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
