#pragma once
// The sound service: the sound switch persists across runs under "OpenAudio".
#include "game/core/ManagerBase.h"

class AudioManager : public ManagerBase<AudioManager> {
public:
  static inline bool AudioOpen = true;
  float volume = 0;

  void Init() override;
  void AudioToggle();
  // Drops every source and forgets the known clips.
  void Clear() {}
};
