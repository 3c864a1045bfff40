/*
 * Models playback as a map from voice to clip and start time, and works out from the clock whether
 * a voice still sounds. Play, Stop and SetVolume update that map and pass an entry to Note, which
 * stores it and then tells the listener. A clip that runs out makes no entry and stays in the map
 * until it is stopped or replaced.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

double NullAudioDevice::Now() const
{
  // Between frames (a tap from the text front end) the engine's time is newer than the last
  // Update's.
  const Engine* engine = Engine::Current();
  return engine != nullptr ? engine->Frame().realTime : now_;
}

void NullAudioDevice::Play(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
  if (clip == nullptr) {
    Stop(voice);
    return;
  }
  voices_[voice] = Voice{clip, loop, volume, Now()};
  Note({Event::Kind::Play, voice, clip->Name(), loop, volume, Now()});
}

void NullAudioDevice::Stop(std::uint64_t voice)
{
  const auto found = voices_.find(voice);
  if (found == voices_.end()) {
    return;
  }
  // Noted before the erase, since the entry takes the clip's name and loop flag from the voice.
  Note({Event::Kind::Stop, voice, found->second.clip->Name(), found->second.loop, 0, Now()});
  voices_.erase(found);
}

void NullAudioDevice::SetVolume(std::uint64_t voice, float volume)
{
  const auto found = voices_.find(voice);
  if (found == voices_.end() || found->second.volume == volume) {
    return;
  }
  found->second.volume = volume;
  Note({Event::Kind::Volume, voice, found->second.clip->Name(), found->second.loop, volume, Now()});
}

void NullAudioDevice::Note(Event event)
{
  journal_.push_back(std::move(event));
  if (listener_) {
    listener_(journal_.back());
  }
}

bool NullAudioDevice::IsPlaying(std::uint64_t voice) const
{
  const auto found = voices_.find(voice);
  if (found == voices_.end()) {
    return false;
  }
  const Voice& playing = found->second;
  // A clip of 2 seconds started at 10 sounds at 11.9 but no longer at 12.
  return playing.loop || Now() < playing.started + playing.clip->Length();
}

std::vector<std::string> NullAudioDevice::Played() const
{
  std::vector<std::string> names;
  for (const Event& event : journal_) {
    if (event.kind == Event::Kind::Play) {
      names.push_back(event.clip);
    }
  }
  return names;
}

std::optional<float> NullAudioDevice::VolumeOf(std::uint64_t voice) const
{
  if (!IsPlaying(voice)) {
    return std::nullopt;
  }
  // The lookup cannot fail: IsPlaying is true only for a voice in the map.
  return voices_.at(voice).volume;
}

}  // namespace engine
