#include "game/core/AudioManager.h"

#include "game/core/SaveManager.h"

void AudioManager::Init()
{
  if (!SaveManager::ContainString("OpenAudio")) {
    return;
  }
  const std::string stored = SaveManager::LoadString("OpenAudio");
  // Only a text that reads as a boolean changes the switch.
  if (stored == "True" || stored == "true") {
    AudioOpen = true;
  } else if (stored == "False" || stored == "false") {
    AudioOpen = false;
  }
}

void AudioManager::AudioToggle()
{
  AudioOpen = !AudioOpen;
  SaveManager::Save("OpenAudio", AudioOpen ? "True" : "False");
}
