/*
 * Renders a recipe to mono float samples and wraps them as a 16-bit WAV file in memory. Render
 * adds every note of every voice into one buffer, then applies the recipe's volume and limits the
 * sum. Each note is shaped by its voice's wave and envelope. Wav calls Render and writes the
 * header followed by the samples.
 */
#include "tools/packer/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace packer {

namespace {

// A small fixed generator: the same noise on every machine and every run.
class NoiseSource {
public:
  explicit NoiseSource(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // Steps the state with wrapping 32-bit arithmetic. Its upper 24 bits fit a float exactly and,
  // divided by 2^23 less 1, lie from -1 up to but not including 1.
  float Next()
  {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

private:
  std::uint32_t state_;
};

// One period of a wave at `phase` (0..1).
float Shape(SoundRecipe::Wave wave, double phase)
{
  switch (wave) {
    case SoundRecipe::Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
    case SoundRecipe::Wave::Square: return phase < 0.5 ? 0.8f : -0.8f;
    case SoundRecipe::Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case SoundRecipe::Wave::Saw: return static_cast<float>(2 * phase - 1) * 0.8f;
    case SoundRecipe::Wave::Noise: return 0;
  }
  return 0;
}

// The loudness of a note `t` seconds into it.
double Envelope(const SoundRecipe::Voice& voice, const SoundRecipe::Note& note, double t)
{
  double level = 1;
  if (voice.attack > 0 && t < voice.attack) {
    level = t / voice.attack;
  }
  const double left = note.duration - t;
  if (voice.release > 0 && left < voice.release) {
    level = std::min(level, std::max(left, 0.0) / voice.release);
  }
  if (voice.decay > 0) {
    level *= std::exp(-t / voice.decay);
  }
  return level;
}

void AddNote(const SoundRecipe::Voice& voice, const SoundRecipe::Note& note, int rate, NoiseSource& noise,
             std::vector<float>& out)
{
  const auto first = static_cast<std::size_t>(std::llround(note.start * rate));
  const auto count = static_cast<std::size_t>(std::llround(note.duration * rate));
  double phase = 0;
  float filtered = 0;
  // Stops at the end of the buffer, so a recipe length shorter than its notes cuts them off.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // An exponential sweep sounds even from one end to the other.
    const double frequency =
        note.frequency > 0 && note.to > 0 ? note.frequency * std::pow(note.to / note.frequency, t / note.duration) : 0;
    float sample = 0;
    if (voice.wave == SoundRecipe::Wave::Noise) {
      const float white = noise.Next();
      if (frequency > 0) {
        // One-pole low-pass: a higher frequency brings alpha nearer 1, so the output follows the
        // white noise more closely.
        const auto alpha = static_cast<float>(1 - std::exp(-2 * std::numbers::pi * frequency / rate));
        filtered += alpha * (white - filtered);
        sample = filtered;
      } else {
        sample = white;
      }
    } else {
      sample = Shape(voice.wave, phase);
      // Adding up the phase keeps the wave continuous while the frequency sweeps; dropping whole
      // periods keeps it in the 0..1 that Shape expects.
      phase += frequency / rate;
      phase -= std::floor(phase);
    }
    out[first + i] += static_cast<float>(sample * voice.volume * Envelope(voice, note, t));
  }
}

}  // namespace

std::vector<float> SoundSynthesizer::Render(const SoundRecipe& recipe)
{
  std::vector<float> out(static_cast<std::size_t>(std::llround(recipe.length * recipe.rate)), 0.0f);
  std::uint32_t seed = 1;
  for (const auto& voice : recipe.voices) {
    // Each voice gets its own seed, so two noise voices differ; its notes continue one sequence.
    NoiseSource noise(seed++);
    for (const auto& note : voice.notes) {
      AddNote(voice, note, recipe.rate, noise, out);
    }
  }
  for (float& sample : out) {
    sample = std::clamp(sample * static_cast<float>(recipe.volume), -1.0f, 1.0f);
  }
  return out;
}

std::vector<std::byte> SoundSynthesizer::Wav(const SoundRecipe& recipe)
{
  const std::vector<float> samples = Render(recipe);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::byte> file;
  file.reserve(44 + dataBytes);
  // Writes the low byte first, as WAV requires, whatever the machine's byte order.
  const auto put = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      file.push_back(static_cast<std::byte>(value >> (8 * i)));
    }
  };
  const auto tag = [&](const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) {
      file.push_back(static_cast<std::byte>(text[i]));
    }
  };
  const auto rate = static_cast<std::uint32_t>(recipe.rate);
  tag("RIFF");
  // The size of all that follows this field: the 44 header bytes less the first 8, plus the
  // samples.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (const float sample : samples) {
    // Render's limit of -1..1 keeps this within -32767..32767.
    const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    put(static_cast<std::uint16_t>(value), 2);
  }
  return file;
}

}  // namespace packer
