#pragma once
// Where the sound goes: one voice per audio source, which plays one clip at a time. The
// engine owns one device (Engine::Audio): the null device in headless runs and tests, the
// window's mixer where there is one. Sources name their voice by a number of their own
// (AudioSource::Voice); a device forgets a voice when it is stopped. Playing on a voice
// replaces what it played. Volumes are 0 to 1. A device never throws for a clip it cannot
// play: it logs and stays silent. Main thread only.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioDevice {
public:
  virtual ~AudioDevice() = default;

  virtual void Play(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(std::uint64_t voice) = 0;
  virtual void SetVolume(std::uint64_t voice, float volume) = 0;
  // Whether the voice still sounds: a clip that does not loop ends by itself.
  virtual bool IsPlaying(std::uint64_t voice) const = 0;
  // Once a frame, after the frame's work, at the engine's real time in seconds.
  virtual void Update(double /*realTime*/) {}
};

}  // namespace engine
