/*
 * Turns component events and direct calls into requests to the current engine's audio device,
 * under a voice number drawn at construction. Bind fills the public fields from a template and
 * runs before Awake can use them. The clip, loop flag and volume are read at the moment of Play,
 * so a later change of clip is not heard until the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

std::uint64_t NextVoice()
{
  // Counts up from 1, so no source is given voice 0.
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

AudioSource::AudioSource() : voice_(NextVoice()) {}

void AudioSource::Bind(Binder& binder)
{
  std::string clipPath;
  binder.Value("clip", clipPath);
  if (!clipPath.empty()) {
    clip = AudioClip::Load(clipPath);
  }
  binder.Value("loop", loop);
  binder.Value("playOnAwake", playOnAwake);
  // Goes through SetVolume so a template's value is held to the range: 1.5 becomes 1, and NaN
  // keeps the present volume.
  float bound = volume_;
  binder.Value("volume", bound);
  SetVolume(bound);
}

void AudioSource::Awake()
{
  if (playOnAwake && clip != nullptr) {
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play()
{
  if (clip == nullptr) {
    base::Log::Warning("audio source on " + gameObject().Path() + " has no clip to play");
    return;
  }
  Engine::Require().Audio().Play(voice_, clip, loop, volume_);
}

void AudioSource::Stop()
{
  // Unlike Play, this tolerates having no current engine, because teardown also ends here.
  if (Engine* engine = Engine::Current()) {
    engine->Audio().Stop(voice_);
  }
}

bool AudioSource::isPlaying() const
{
  const Engine* engine = Engine::Current();
  return engine != nullptr && engine->Audio().IsPlaying(voice_);
}

void AudioSource::SetVolume(float value)
{
  if (std::isnan(value)) {
    base::Log::Warning("audio source volume that is not a number refused");
    return;
  }
  volume_ = std::clamp(value, 0.0f, 1.0f);
  if (Engine* engine = Engine::Current()) {
    engine->Audio().SetVolume(voice_, volume_);
  }
}

}  // namespace engine
