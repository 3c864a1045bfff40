#pragma once
// A sound: a WAV file (PCM of 8, 16, 24 or 32 bits, or 32-bit float; 1 to 8 channels) kept as
// its bytes, with what its header says. The output device decodes it; the rest of the engine
// reads only its name and length. FromWav checks the whole file once and throws EngineError
// naming the first fault, so a clip that exists is well formed. Clips are shared and never
// change; Load and LoadFolder answer none (or leave a file out), with a log line, for a
// missing or broken file. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
  enum class Encoding { Pcm, Float };

  static std::shared_ptr<const AudioClip> FromWav(std::string name, std::vector<std::uint8_t> bytes);
  // A built-in resource ("AudioData/bgm01" for AudioData/bgm01.wav).
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
  // Every .wav file directly in `folder` of the resource folders, named after the file without
  // its extension, in name order; where two resource folders have a name, the first one's.
  static std::vector<std::shared_ptr<const AudioClip>> LoadFolder(std::string_view folder);

  const std::string& Name() const { return name_; }
  Encoding Format() const { return encoding_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  int BitsPerSample() const { return bits_; }
  // Sample frames (one sample of every channel).
  std::uint64_t Samples() const { return samples_; }
  // Seconds.
  double Length() const;
  // The whole file, and the part of it that holds the samples.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::span<const std::uint8_t> Data() const;

private:
  AudioClip() = default;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
  Encoding encoding_ = Encoding::Pcm;
  int channels_ = 0;
  int frequency_ = 0;
  int bits_ = 0;
  std::uint64_t samples_ = 0;
  std::size_t dataOffset_ = 0;
  std::size_t dataSize_ = 0;
};

}  // namespace engine
