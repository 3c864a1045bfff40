// The WAV reader of sound clips over arbitrary bytes: it either answers a clip whose samples
// lie inside the file in whole frames, or throws EngineError.
#include <cstdint>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  try {
    const auto clip = engine::AudioClip::FromWav("fuzz", std::vector<std::uint8_t>(data, data + size));
    const std::size_t frame = static_cast<std::size_t>(clip->Channels() * clip->BitsPerSample() / 8);
    const auto samples = clip->Data();
    if (frame == 0 || samples.size() != clip->Samples() * frame || samples.data() < clip->Bytes().data() ||
        samples.data() + samples.size() > clip->Bytes().data() + clip->Bytes().size() || !(clip->Length() >= 0)) {
      __builtin_trap();
    }
  } catch (const engine::EngineError&) {
  }
  return 0;
}
