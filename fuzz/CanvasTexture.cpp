// The PNG decoder of canvas textures over arbitrary bytes: it either fills the texture with
// exactly width x height RGBA pixels within the size limit, or throws EngineError and leaves
// the texture as it was.
#include <cstdint>
#include <memory>
#include <span>

#include "base/Log.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Texture2D.h"
#include "engine/core/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  try {
    texture->LoadImage(std::span<const std::uint8_t>(data, size));
  } catch (const engine::EngineError&) {
    if (texture->Width() != 4 || texture->Height() != 4 || texture->Pixels().size() != 64) {
      __builtin_trap();
    }
    return 0;
  }
  const auto expected =
      static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4;
  if (texture->Width() < 1 || texture->Width() > engine::Texture2D::kMaxSide || texture->Height() < 1 ||
      texture->Height() > engine::Texture2D::kMaxSide || texture->Pixels().size() != expected) {
    __builtin_trap();
  }
  const engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  if (engine::Sprite::Create(texture, whole, {0, 0})->rect() != whole) {
    __builtin_trap();
  }
  return 0;
}
