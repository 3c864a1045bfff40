#pragma once
// The window's audio device on SDL2_mixer: each voice plays on a mixer channel of its own
// (more channels are opened when all are busy), looping music and one-shot sounds alike, at
// its volume (0 to 1). A clip is decoded once into the mixer's format and kept while some voice
// may play it. Opening throws EngineError when the system has no audio device (the front end
// then keeps the null device and the game goes on silent); a clip the mixer cannot decode is
// logged once and plays nothing. Main thread only: SDL's own audio thread mixes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice final : public AudioDevice {
public:
  // `driver`: SDL's audio driver ("dummy" plays in silence, for tests); empty: SDL's choice.
  explicit SdlMixerDevice(const std::string& driver = {});
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  void Play(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(std::uint64_t voice) override;
  void SetVolume(std::uint64_t voice, float volume) override;
  bool IsPlaying(std::uint64_t voice) const override;
  void Update(double realTime) override;

  int Channels() const { return channels_; }

private:
  struct Decoded {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  bool Sounding(Mix_Chunk* chunk) const;
  // Frees a chunk, silencing the channels that play it.
  void Release(Mix_Chunk* chunk);

  std::map<const AudioClip*, Decoded> decoded_;
  std::map<std::uint64_t, int> voices_;  // voice -> channel
  std::map<int, std::uint64_t> owners_;  // channel -> voice
  int channels_ = 0;
};

}  // namespace engine
