#pragma once
// The device of headless runs and tests: it plays nothing, but keeps a journal of what would
// be heard (every start, stop and change of volume, with the engine's real time) and knows
// which voices sound: a clip that does not loop sounds for its length of real time. Main
// thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
  struct Event {
    enum class Kind { Play, Stop, Volume };
    Kind kind = Kind::Play;
    std::uint64_t voice = 0;
    std::string clip;  // the clip's name (Play; the voice's clip for the others)
    bool loop = false;
    float volume = 0;
    double time = 0;  // real seconds of the engine
  };

  void Play(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(std::uint64_t voice) override;
  void SetVolume(std::uint64_t voice, float volume) override;
  bool IsPlaying(std::uint64_t voice) const override;
  void Update(double realTime) override { now_ = realTime; }

  const std::vector<Event>& Journal() const { return journal_; }
  // The names of the clips started, in order.
  std::vector<std::string> Played() const;
  // The volume a voice sounds at now; none when it does not sound.
  std::optional<float> VolumeOf(std::uint64_t voice) const;
  void ClearJournal() { journal_.clear(); }
  // Told of every entry as it is made (a front end that prints what would be heard).
  // NOTE: sources stop when the world goes, so what the listener captures must outlive the
  // engine's world, or be let go with SetListener(nullptr) first.
  void SetListener(std::function<void(const Event&)> listener) { listener_ = std::move(listener); }

private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 0;
    double started = 0;
  };

  double Now() const;
  void Note(Event event);

  std::map<std::uint64_t, Voice> voices_;
  std::vector<Event> journal_;
  std::function<void(const Event&)> listener_;
  double now_ = 0;
};

}  // namespace engine
