/*
 * Plays a control's sound on a click or on being enabled. Bind turns the template's texts into the
 * two fields, and each event method returns at once unless the trigger is its own and a sound is
 * set.
 */
#include "game/core/UIAudio.h"

#include <string>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"

void UIAudio::Bind(engine::Binder& binder)
{
  std::string type;
  binder.Value("audioType", type);
  // An absent text is no error and keeps the default; with `audioType` left at None the control
  // stays silent.
  if (!type.empty()) {
    if (const auto named = UIAudioTypeFromName(type)) {
      audioType = *named;
    } else {
      Debuger::LogError("UIAudio: no sound type " + type);
    }
  }
  std::string when;
  binder.Value("trigger", when);
  if (when == "OnClick") {
    trigger = Trigger::OnClick;
  } else if (when == "OnShow") {
    trigger = Trigger::OnShow;
  } else if (!when.empty()) {
    Debuger::LogError("UIAudio: no trigger " + when);
  }
}

void UIAudio::OnClick(const engine::Touch& /*touch*/)
{
  if (trigger != Trigger::OnClick || audioType == UIAudioType::None) {
    return;
  }
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlayAudio(audioType);
  }
}

void UIAudio::OnEnable()
{
  if (trigger != Trigger::OnShow || audioType == UIAudioType::None || GameData::gameState == GameState::Logo) {
    return;
  }
  // Uses Existing where OnClick uses instance; with no manager the sound is skipped, not played
  // later.
  if (AudioManager* audio = AudioManager::Existing()) {
    audio->PlayAudio(audioType);
  }
}
