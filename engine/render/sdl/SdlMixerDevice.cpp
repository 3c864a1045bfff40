/*
 * Plays engine voices on SDL_mixer channels. Play stops what the voice had, gets the decoded chunk
 * from ChunkOf and a channel from FreeChannel, then records the pair in voices_ and owners_, which
 * mirror each other and must change together. A pair may outlast its sound: it goes on Stop, on
 * Release or when FreeChannel takes the channel back. Update frees the chunks whose clip is gone,
 * but not while a channel still plays them.
 */
#include "engine/render/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

// Doubling takes the count through 16, 32, 64, 128 and 256.
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

int MixerVolume(float volume)
{
  // A NaN would pass through clamp and has no defined rounding, so any value that is not finite
  // becomes silence. A volume of 0.5 gives 64 of the mixer's 128.
  const float kept = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(kept * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerDevice::SdlMixerDevice(const std::string& driver)
{
  if (!driver.empty()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw EngineError(std::string("no audio device: ") + SDL_GetError());
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The reason is copied before the subsystem closes, which could change SDL's error text. The
    // subsystem is closed by hand because a constructor that throws runs no destructor.
    const std::string reason = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw EngineError(reason);
  }
  channels_ = Mix_AllocateChannels(kFirstChannels);
  base::Log::Info(std::string("sound: SDL_mixer on ") + SDL_GetCurrentAudioDriver());
}

SdlMixerDevice::~SdlMixerDevice()
{
  // Channel -1 means all of them. They halt before the chunks are freed, since the audio thread
  // reads from a chunk while it plays.
  Mix_HaltChannel(-1);
  for (auto& [key, decoded] : decoded_) {
    Mix_FreeChunk(decoded.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerDevice::ChunkOf(const std::shared_ptr<const AudioClip>& clip)
{
  // The address alone does not identify a clip, as a new one may reuse it; the weak pointer must
  // still lead to this very clip.
  if (auto found = decoded_.find(clip.get()); found != decoded_.end() && found->second.clip.lock() == clip) {
    return found->second.chunk;
  }
  const auto& bytes = clip->Bytes();
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the mixer close the stream, also on failure. The chunk holds decoded samples of
  // its own, so it can outlive the clip's bytes.
  Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (chunk == nullptr) {
    base::Log::Error("sound " + clip->Name() + " cannot be played: " + Mix_GetError());
    return nullptr;
  }
  Decoded& kept = decoded_[clip.get()];
  if (kept.chunk != nullptr) {
    Release(kept.chunk);  // a clip gone before, whose address a new one took
  }
  kept = {clip, chunk};
  return chunk;
}

int SdlMixerDevice::FreeChannel()
{
  for (int channel = 0; channel < channels_; ++channel) {
    if (Mix_Playing(channel) == 0 && !owners_.contains(channel)) {
      return channel;
    }
  }
  // Channels whose sound ended are taken back before more are opened.
  for (int channel = 0; channel < channels_; ++channel) {
    if (Mix_Playing(channel) == 0) {
      // The finished voice forgets its channel, or a late Stop for it would halt the next sound
      // played there.
      voices_.erase(owners_[channel]);
      owners_.erase(channel);
      return channel;
    }
  }
  if (channels_ >= kMostChannels) {
    return -1;
  }
  const int first = channels_;
  channels_ = Mix_AllocateChannels(channels_ * 2);
  // The old count is the index of the first new channel: growing from 16 to 32 answers 16. If the
  // mixer opened no more, the answer is -1.
  return channels_ > first ? first : -1;
}

void SdlMixerDevice::Play(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
  Stop(voice);
  if (clip == nullptr) {
    return;
  }
  Mix_Chunk* chunk = ChunkOf(clip);
  const int channel = chunk != nullptr ? FreeChannel() : -1;
  if (channel < 0) {
    if (chunk != nullptr) {
      base::Log::Warning("sound " + clip->Name() + ": every mixer channel is busy");
    }
    return;
  }
  // Set before the start, so that no sample is heard at the volume the channel had before.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    base::Log::Error("sound " + clip->Name() + " does not start: " + Mix_GetError());
    return;
  }
  voices_[voice] = channel;
  owners_[channel] = voice;
}

void SdlMixerDevice::Stop(std::uint64_t voice)
{
  const auto found = voices_.find(voice);
  if (found == voices_.end()) {
    return;
  }
  Mix_HaltChannel(found->second);
  owners_.erase(found->second);
  voices_.erase(found);
}

void SdlMixerDevice::SetVolume(std::uint64_t voice, float volume)
{
  if (const auto found = voices_.find(voice); found != voices_.end()) {
    Mix_Volume(found->second, MixerVolume(volume));
  }
}

bool SdlMixerDevice::IsPlaying(std::uint64_t voice) const
{
  const auto found = voices_.find(voice);
  // The pair stays after a one-shot sound ends, so the mixer has the last word.
  return found != voices_.end() && Mix_Playing(found->second) != 0;
}

bool SdlMixerDevice::Sounding(Mix_Chunk* chunk) const
{
  for (int channel = 0; channel < channels_; ++channel) {
    // A channel still names its last chunk after it has finished, hence the test for playing
    // first.
    if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) {
      return true;
    }
  }
  return false;
}

void SdlMixerDevice::Release(Mix_Chunk* chunk)
{
  // NOTE: the mixer's thread reads a chunk while a channel plays it: halt those channels first.
  for (int channel = 0; channel < channels_; ++channel) {
    if (Mix_GetChunk(channel) == chunk) {
      Mix_HaltChannel(channel);
      if (const auto owner = owners_.find(channel); owner != owners_.end()) {
        voices_.erase(owner->second);
        owners_.erase(owner);
      }
    }
  }
  Mix_FreeChunk(chunk);
}

void SdlMixerDevice::Update(double /*realTime*/)
{
  // A chunk goes when its clip is gone and no channel plays it any more.
  for (auto it = decoded_.begin(); it != decoded_.end();) {
    if (it->second.clip.expired() && !Sounding(it->second.chunk)) {
      Mix_FreeChunk(it->second.chunk);
      it = decoded_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
