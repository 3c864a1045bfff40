/*
 * Finds sound clips by name in saveAudio and plays them through two sources made on demand on the
 * manager's own object, one for music and one for UI sounds. A play by name runs FindClip, then
 * Music() or UISource(), then Play, so a source that has gone is replaced at its next use. Awake
 * fills the cache, Init reads the saved switch, and Clear drops sources, clips and remembered
 * misses together.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <cctype>

#include "base/AsciiCase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "game/core/Debuger.h"
#include "game/core/SaveManager.h"

namespace {

// A boolean as the preference store's texts have it, in any case, blanks around it ignored.
std::optional<bool> ReadBoolean(std::string text)
{
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  // base() of the reverse match is one past the last non-blank, so only the tail goes: " True "
  // ends as "True".
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  text = base::ToLowerAscii(text);
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  return std::nullopt;
}

// A source marked for destruction can still be reached through its Ref until the frame ends, so
// that mark is tested too.
bool Usable(const engine::Ref<engine::AudioSource>& source) { return source && !source->IsDestroying(); }

}  // namespace

void AudioManager::Awake()
{
  for (auto& clip : engine::AudioClip::LoadFolder(kFolder)) {
    // std::move only casts here, so Name() is read before emplace takes the pointer; of two clips
    // with one name the first stays.
    saveAudio.emplace(clip->Name(), std::move(clip));
  }
}

void AudioManager::Init()
{
  // Absent, the switch stays as it is.
  if (!SaveManager::ContainString("OpenAudio")) {
    return;
  }
  if (const auto open = ReadBoolean(SaveManager::LoadString("OpenAudio"))) {
    AudioOpen = *open;
  }
}

void AudioManager::AudioToggle()
{
  AudioOpen = !AudioOpen;
  SaveManager::Save("OpenAudio", AudioOpen ? "True" : "False");
  SetMusic(false);
}

void AudioManager::SetMusic(bool small)
{
  Music().SetVolume(!AudioOpen ? 0.0f : small ? 0.1f : 1.0f);
}

engine::AudioSource& AudioManager::NewSource(bool loop)
{
  auto* source = gameObject().AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  return *source;
}

engine::AudioSource& AudioManager::Music()
{
  if (!Usable(music)) {
    // Assigned before SetMusic, which calls Music() again: the other order would recurse without
    // end.
    music = &NewSource(true);
    SetMusic(false);
  }
  return *music;
}

engine::AudioSource& AudioManager::UISource()
{
  if (!Usable(ui)) {
    ui = &NewSource(false);
  }
  return *ui;
}

std::shared_ptr<const engine::AudioClip> AudioManager::FindClip(const std::string& name)
{
  if (const auto known = saveAudio.find(name); known != saveAudio.end()) {
    return known->second;
  }
  // Cleared with the loading scene: the clip comes back from the folder it came from.
  const std::string path = std::string(kFolder) + "/" + name;
  if (!missing_.contains(name) && engine::Resources::Locate(path, {".wav"})) {
    if (auto clip = engine::AudioClip::Load(path)) {
      saveAudio.emplace(name, clip);
      return clip;
    }
  }
  // A miss is remembered, so later calls skip the folder search until Clear.
  if (missing_.insert(name).second) {
    Debuger::Log("no sound clip " + name);
  }
  return nullptr;
}

void AudioManager::PlayAudio(UIAudioType type)
{
  if (const auto clip = FindClip(std::string(UI_PATH) + std::string(UIAudioTypeName(type)))) {
    PlayUISound(clip);
  }
}

void AudioManager::PlayUISound(const std::shared_ptr<const engine::AudioClip>& clip)
{
  if (clip == nullptr) {
    return;
  }
  engine::AudioSource& source = UISource();
  source.clip = clip;
  source.SetVolume(volume);
  source.Play();
  if (!saveAudio.contains(clip->Name())) {
    // Entered before the release, so the map already holds the clip by then, and a second play of
    // that name releases nothing.
    saveAudio.emplace(clip->Name(), clip);
    if (releaseBundle) {
      releaseBundle(clip->Name());
    }
  }
}

void AudioManager::PlayNibMusic(const std::string& temp)
{
  const auto clip = FindClip(temp);
  if (clip == nullptr) {
    return;
  }
  engine::AudioSource& source = Music();
  source.clip = clip;
  // Plays even with the switch off, so AudioToggle only has to raise the volume to make it heard.
  source.Play();
}

void AudioManager::Clear()
{
  std::vector<engine::Ref<engine::AudioSource>> sources = std::move(audios);
  audios.clear();
  sources.push_back(music);
  sources.push_back(ui);
  for (const auto& source : sources) {
    if (engine::AudioSource* alive = source.Get()) {
      // Silent now; the component goes at the end of the frame.
      alive->Stop();
      engine::Destroy(alive);
    }
  }
  music.Reset();
  ui.Reset();
  saveAudio.clear();
  missing_.clear();
}
