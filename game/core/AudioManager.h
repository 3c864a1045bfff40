#pragma once
// The sound service: the music source (looping), the one source of UI sounds, and the clips
// it knows by name, loaded from the built-in resource folder "AudioData" when the manager is
// created. Its sources are components of the root object; Clear destroys them and forgets
// the clips, and the next play makes fresh sources. The sound switch persists across runs
// under "OpenAudio" and silences the music; UI sounds play at `volume` (the park's sound
// slider). Clips handed out stay valid as long as their holders keep them. A sound without
// its clip plays nothing (logged once per name); nothing here throws for missing sound.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/ManagerBase.h"
#include "game/core/UIAudioType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public ManagerBase<AudioManager> {
public:
  static constexpr std::string_view UI_PATH = "Audio_UI_";
  static constexpr std::string_view kFolder = "AudioData";

  engine::Ref<engine::AudioSource> music;
  engine::Ref<engine::AudioSource> ui;
  std::vector<engine::Ref<engine::AudioSource>> audios;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> saveAudio;
  static inline bool AudioOpen = true;
  float volume = 0;

  // Releases the bundle a clip came from (DownloadManager.Clear(name, false)); plugged in by
  // the start-up, since the bundles live in a layer above this one.
  static inline std::function<void(const std::string&)> releaseBundle;

  // The manager if it has been created; never creates it.
  static AudioManager* Existing() { return _instance.Get(); }

  void Awake() override;
  void Init() override;
  void AudioToggle();
  // The music's volume by the switch: 1 (0.1 when `small`) while it is on, 0 while it is off.
  void SetMusic(bool small);
  void PlayAudio(UIAudioType ui);
  // Plays `clip` as a UI sound; a clip the manager does not know yet is entered, and its
  // bundle released.
  void PlayUISound(const std::shared_ptr<const engine::AudioClip>& clip);
  // Starts the music clip `temp` in a loop; a name without its clip leaves the music as it is.
  void PlayNibMusic(const std::string& temp);
  void Clear();

  // The music source, made (looping, silent until played) when there is none.
  engine::AudioSource& Music();

private:
  engine::AudioSource& UISource();
  engine::AudioSource& NewSource(bool loop);
  // The clip of that name: known, or else read again from the resource folder (after Clear).
  std::shared_ptr<const engine::AudioClip> FindClip(const std::string& name);

  std::set<std::string, std::less<>> missing_;
};
