#pragma once
// Renders a sound recipe into samples and a WAV file (16-bit mono PCM at the recipe's rate).
// The same recipe always gives the same bytes: the noise comes from a fixed sequence per
// voice, so packed content does not change between runs. Never fails for a checked recipe.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/packer/SoundRecipe.h"

namespace packer {

class SoundSynthesizer {
public:
  // The mixed samples in -1..1, length × rate of them.
  static std::vector<float> Render(const SoundRecipe& recipe);
  static std::vector<std::byte> Wav(const SoundRecipe& recipe);
};

}  // namespace packer
