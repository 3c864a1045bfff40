#pragma once
// A component that plays clips on a voice of the engine's audio device: `clip`, `loop` and
// the volume (0 to 1) apply to the next Play; a change of volume reaches a sounding clip at
// once. With `playOnAwake` the clip starts when the object first becomes active. Disabling
// or destroying the source stops it. A template names the clip by resource path ("clip":
// "AudioData/bgm01"). Main thread only; a Play without a clip plays nothing.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;

  AudioSource();

  void Bind(Binder& binder) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  bool isPlaying() const;
  float volume() const { return volume_; }
  // Kept within 0..1; a value that is not a number is refused with a log line.
  void SetVolume(float value);

  // The number this source's voice has on the device.
  std::uint64_t Voice() const { return voice_; }

private:
  float volume_ = 1;
  std::uint64_t voice_;
};

}  // namespace engine
