// The window's sound on SDL2_mixer, with SDL's silent "dummy" driver standing in for a sound
// card (it mixes in real time, so a clip's end is heard as on a real device).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/LogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/io/Resources.h"
#include "engine/render/sdl/SdlMixerDevice.h"
#include "support/WindowWorld.h"

namespace {

// A mono 16-bit tone of `seconds` at 22050 Hz, as a WAV file.
std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, double seconds)
{
  // Cut to whole samples: 0.05 seconds is 1102.5, so 1102 samples or 2204 bytes of sound.
  const auto samples = static_cast<std::uint32_t>(22050 * seconds);
  std::vector<std::uint8_t> wav;
  // Writes the lowest byte first, as WAV needs whatever the machine's own order: 22050 is 0x5622
  // and goes out as 22 56 00 00 in four bytes.
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  };
  // Copies four characters without the terminator, so a shorter name needs padding, as the space
  // in "fmt " does.
  const auto tag = [&](const char* text) { wav.insert(wav.end(), text, text + 4); };
  tag("RIFF");
  // Counts what follows this field: 4 for WAVE, 24 for the format chunk with its header, 8 for the
  // data header, then 2 bytes a sample.
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(22050, 4);
  put(22050 * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // A sawtooth from -10000 to 9600 that repeats after 50 samples, 441 times a second. i is
    // unsigned, so the subtraction wraps, and the cast to 16 bits brings the negative value back.
    put(static_cast<std::uint32_t>(static_cast<std::int16_t>((i % 50) * 400 - 10000)) & 0xFFFF, 2);
  }
  return engine::AudioClip::FromWav(name, std::move(wav));
}

// Waits on the real clock for the mixer's thread, with a watchdog.
template <class F>
bool Within(double seconds, F&& done)
{
  // The condition is tried before the clock, so a result that is already there counts even with no
  // time left.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(SdlMixerDeviceTest, VoicesLoopStopChangeVolumeAndAOneShotEndsByItself)
{
  engine::SdlMixerDevice mixer("dummy");
  const auto music = Tone("bgm01", 0.2);
  const auto click = Tone("Audio_UI_Click", 0.05);
  mixer.Play(1, music, true, 0.8f);
  mixer.Play(2, click, false, 1.0f);
  EXPECT_TRUE(mixer.IsPlaying(1));
  EXPECT_TRUE(mixer.IsPlaying(2));
  EXPECT_TRUE(Within(2.0, [&] { return !mixer.IsPlaying(2); })) << "the click did not end";
  // 300 milliseconds is longer than the 0.2 second clip, so the voice can still be playing only by
  // looping.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(mixer.IsPlaying(1)) << "music loops past its length";
  mixer.SetVolume(1, 0.1f);
  mixer.SetVolume(7, 0.5f);  // a voice that never played: nothing happens
  mixer.Play(1, click, false, 0.5f);
  EXPECT_TRUE(mixer.IsPlaying(1)) << "a voice plays what it was given last";
  mixer.Stop(1);
  EXPECT_FALSE(mixer.IsPlaying(1));
  mixer.Play(3, nullptr, true, 1);
  EXPECT_FALSE(mixer.IsPlaying(3));
}

TEST(SdlMixerDeviceTest, MoreVoicesThanChannelsOpenMoreChannels)
{
  engine::SdlMixerDevice mixer("dummy");
  const auto loop = Tone("loop", 0.1);
  const int first = mixer.Channels();
  // Loops do not end by themselves, so these voices need a channel each at the same time: four
  // more than the mixer began with.
  for (std::uint64_t voice = 1; voice <= static_cast<std::uint64_t>(first) + 4; ++voice) {
    mixer.Play(voice, loop, true, 0.2f);
  }
  EXPECT_GT(mixer.Channels(), first);
  for (std::uint64_t voice = 1; voice <= static_cast<std::uint64_t>(first) + 4; ++voice) {
    EXPECT_TRUE(mixer.IsPlaying(voice)) << voice;
  }
}

TEST(SdlMixerDeviceTest, EverySoundOfTheGamePlays)
{
  // The clips the packer synthesised into the build's packaged assets.
  engine::Resources::ClearFolders();
  engine::Resources::AddFolder(std::filesystem::path(LUMO_BINARY_DIR) / "assets" / "Resources");
  const auto clips = engine::AudioClip::LoadFolder("AudioData");
  // The folder list is static and would carry over into other tests; the clips are loaded by now.
  engine::Resources::ClearFolders();
  ASSERT_GE(clips.size(), 10u) << "the nine UI sounds and the music";
  engine::SdlMixerDevice mixer("dummy");
  base::LogCapture log;
  std::uint64_t voice = 0;
  for (const auto& clip : clips) {
    // A new voice for each clip, as reusing one would replace the sound before it.
    mixer.Play(++voice, clip, false, 1);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << clip->Name();
  }
  EXPECT_FALSE(log.Contains("cannot be played"));
}

struct SoundlessWindowTest : ::testing::Test, lumo::test::UiWorld {};

TEST_F(SoundlessWindowTest, AWindowSoundsThroughTheMixerOrGoesOnSilentWithoutAnAudioDevice)
{
  {
    // The block ends the window's life before the check after it: destroying the front end has to
    // leave the engine with a silent device.
    auto settings = lumo::test::OffscreenWindow();
    settings.audio = true;
    settings.audioDriver = "dummy";
    engine::WindowFrontEnd front(engine, settings);
    ASSERT_NE(front.Audio(), nullptr);
    EXPECT_EQ(&engine.Audio(), front.Audio());
    auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    source->clip = Tone("bgm01", 0.1);
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
  }
  EXPECT_NE(dynamic_cast<engine::NullAudioDevice*>(&engine.Audio()), nullptr) << "the window took its sound along";

  auto settings = lumo::test::OffscreenWindow();
  settings.audio = true;
  // An unknown driver makes opening the sound fail; the window must still be built, with no mixer.
  settings.audioDriver = "no-such-sound-card";
  engine::WindowFrontEnd front(engine, settings);
  EXPECT_EQ(front.Audio(), nullptr);
  EXPECT_NE(dynamic_cast<engine::NullAudioDevice*>(&engine.Audio()), nullptr);
  EXPECT_TRUE(log.Contains("without sound"));
}

}  // namespace
